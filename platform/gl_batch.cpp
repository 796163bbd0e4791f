#include "platform/detail/gl_batch.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "platform/detail/draw_state.h"
#include "platform/detail/gl_textures.h"
#include "platform/detail/layer_state.h"
#include "platform/draw.h"

namespace kinemo::gfx::detail {

namespace {

// Batches are drawn once they reach this many vertices, which bounds the buffers' size while
// keeping draw calls few (100,000 lines make about seven).
constexpr size_t kFlushVertices = 64 * 1024;

// One shader pair serves every primitive: positions in pixels are mapped to clip space, colour
// comes per vertex, a texture multiplies it when there is one, and the mask blend discards
// fragments whose alpha is below one half. The source is written for GLSL 1.50 (core and
// compatibility contexts of GL 3.2 and later) and 1.20 (GL 2.1).
std::string VertexSource(bool modern) {
    std::string s = modern ? "#version 150\n#define IN in\n#define OUT out\n"
                           : "#version 120\n#define IN attribute\n#define OUT varying\n";
    s += R"(
IN vec2 aPos;
IN vec2 aUV;
IN vec4 aColor;
uniform vec2 uScale;
OUT vec2 vUV;
OUT vec4 vColor;
void main() {
    gl_Position = vec4(aPos * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";
    return s;
}

std::string FragmentSource(bool modern, bool textured) {
    std::string s =
        modern ? "#version 150\n#define IN in\n#define TEX texture\nout vec4 fragColor;\n"
               : "#version 120\n#define IN varying\n#define TEX texture2D\n#define fragColor gl_FragColor\n";
    if (textured) s += "#define TEXTURED\n";
    s += R"(
IN vec2 vUV;
IN vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaRef;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= TEX(uTex, vUV);
#endif
    if (c.a < uAlphaRef) discard;
    fragColor = c;
}
)";
    return s;
}

GLuint Compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(bool modern, bool textured) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource(modern));
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource(modern, textured));
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "aPos");
        glBindAttribLocation(program, 1, "aUV");
        glBindAttribLocation(program, 2, "aColor");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

bool HasVertexArrays() {
    return epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_vertex_array_object");
}

}  // namespace

GlBatch& Batch() {
    return Layer().batch;
}

bool GlBatch::CreateObjects() {
    if (created) return true;
    if (failed) return false;
    const bool modern = epoxy_gl_version() >= 32;
    for (int textured = 0; textured < 2; ++textured) {
        programs[textured] = Link(modern, textured);
        if (!programs[textured]) {
            Release();
            failed = true;  // no use trying again in this context
            return false;
        }
        scaleLocation[textured] = glGetUniformLocation(programs[textured], "uScale");
        alphaRefLocation[textured] = glGetUniformLocation(programs[textured], "uAlphaRef");
        glUseProgram(programs[textured]);
        glUniform1i(glGetUniformLocation(programs[textured], "uTex"), 0);
    }
    // A core profile draws nothing without a vertex array object; older contexts have none.
    if (HasVertexArrays()) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
    }
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    created = true;
    stateKnown = false;
    return true;
}

GlBatch::Room GlBatch::Reserve(unsigned texture, bool repeat, int vertices, int indices, bool premultiplied) {
    if (vertexCount > 0 &&
        (texture != batchTexture || repeat != batchRepeat || premultiplied != batchPremultiplied ||
         vertexCount + static_cast<size_t>(vertices) > kFlushVertices)) {
        Flush();
    }
    batchTexture = texture;
    batchRepeat = repeat;
    batchPremultiplied = premultiplied;
    const size_t needV = vertexCount + static_cast<size_t>(vertices);
    const size_t needI = indexCount + static_cast<size_t>(indices);
    // Grow geometrically and never shrink: a steady frame allocates nothing.
    if (needV > vertexData.size())
        vertexData.resize(needV > 2 * vertexData.size() ? needV : 2 * vertexData.size());
    if (needI > indexData.size())
        indexData.resize(needI > 2 * indexData.size() ? needI : 2 * indexData.size());
    Room room{vertexData.data() + vertexCount, indexData.data() + indexCount,
              static_cast<uint32_t>(vertexCount)};
    vertexCount = needV;
    indexCount = needI;
    return room;
}

void GlBatch::SetIntoTarget(bool into) {
    Flush();
    intoTarget = into;
    appliedBlend = -1;  // the alpha blend differs between the two
}

void GlBatch::Discard() {
    vertexCount = indexCount = 0;
}

void GlBatch::ApplyState() {
    if (!ContextBound()) return;
    const DrawState& s = State();
    if (!stateKnown) {
        // Everything the toolkit might have changed between our frames.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glActiveTexture(GL_TEXTURE0);
        appliedBlend = -1;
        appliedSize[0] = appliedSize[1] = -1;
        appliedScissor[2] = -1;
        scissorOn = -1;
        stateKnown = true;
    }
    if (appliedSize[0] != s.width || appliedSize[1] != s.height) {
        glViewport(0, 0, s.width, s.height);
        appliedSize[0] = s.width;
        appliedSize[1] = s.height;
    }
    // The viewport clips; coordinates stay those of the whole context. GL counts rows from the
    // bottom.
    const int scissor[4] = {s.viewX, s.height - s.viewY - s.viewH, s.viewW > 0 ? s.viewW : 0,
                            s.viewH > 0 ? s.viewH : 0};
    // A viewport covering the whole context needs no scissor test, which spares the software
    // rasteriser its extra clipping planes.
    const int clip =
        !(s.viewX <= 0 && s.viewY <= 0 && s.viewX + s.viewW >= s.width && s.viewY + s.viewH >= s.height);
    if (clip != scissorOn) {
        if (clip) {
            glEnable(GL_SCISSOR_TEST);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        scissorOn = clip;
    }
    if (clip && (scissor[0] != appliedScissor[0] || scissor[1] != appliedScissor[1] ||
                 scissor[2] != appliedScissor[2] || scissor[3] != appliedScissor[3])) {
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        for (int i = 0; i < 4; ++i) appliedScissor[i] = scissor[i];
    }
    // Codes above the blend modes: the premultiplied composite, and alpha blending into a render
    // target, which keeps premultiplied colour and adds coverage up in alpha (a over b is
    // a + (1 - a) b) so that the target composited later gives what drawing directly gives.
    constexpr int kPremultiplied = 100, kAlphaIntoTarget = 101;
    int blend = EffectiveBlend(s.blend);
    if (batchPremultiplied && vertexCount > 0) {
        blend = kPremultiplied;
    } else if (blend == BLEND_ALPHA && intoTarget) {
        blend = kAlphaIntoTarget;
    }
    if (blend != appliedBlend) {
        switch (blend) {
            case kPremultiplied:
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case kAlphaIntoTarget:
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BLEND_ALPHA:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BLEND_LIGHT:
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
            case BLEND_SHADE:
                glEnable(GL_BLEND);
                glBlendFunc(GL_DST_COLOR, GL_ZERO);
                break;
            default:
                glDisable(GL_BLEND);
                break;
        }
        appliedBlend = blend;
    }
}

void GlBatch::Flush() {
    if (vertexCount == 0) return;
    if (!ContextBound() || !CreateObjects()) {
        Discard();
        return;
    }
    DeletePendingTextures();
    ApplyState();
    const DrawState& s = State();
    const int textured = batchTexture != 0;
    glUseProgram(programs[textured]);
    glUniform2f(scaleLocation[textured], s.width > 0 ? 2.0f / s.width : 0.0f,
                s.height > 0 ? -2.0f / s.height : 0.0f);
    glUniform1f(alphaRefLocation[textured],
                EffectiveBlend(s.blend) == BLEND_MASK && !batchPremultiplied ? 0.5f : -1.0f);
    if (textured) {
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        const GLint wrap = batchRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    if (vao) glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (!vao) {
        // Without a vertex array object the attribute layout is context state others may change.
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertexData.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
                 indexData.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    Discard();
}

void GlBatch::Release() {
    Discard();
    if (ContextBound()) {
        for (unsigned& p : programs) {
            if (p) glDeleteProgram(p);
        }
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
    programs[0] = programs[1] = 0;
    vbo = ibo = vao = 0;
    created = failed = false;
    stateKnown = false;
    intoTarget = false;
}

}  // namespace kinemo::gfx::detail
