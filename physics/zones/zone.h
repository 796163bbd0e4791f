#pragma once
// Static polygonal collision geometry. A zone keeps its vertices twice: as supplied (local
// coordinates) and after scale and rotation (relative to its position). The position is added
// only when the zone is collided with or drawn, so moving a zone costs nothing, while rotating,
// scaling or editing vertices recomputes the transformed vertices and rebuilds the quadtree.
// The step finds the zones near each mass from boxes that these operations keep up to date: code
// that writes `offsetX`, `offsetY`, `area` or `style` of an active zone directly must follow
// with Position (for the offsets) or CalcQuadTree (for vertices and style) before the next step.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physics/core/mass.h"
#include "physics/zones/quad_tree.h"
#include "platform/image.h"
#include "platform/object.h"
#include "platform/save_file.h"
#include "platform/stream.h"

namespace kinemo {

class TZone;

/// Collision response: gets the zone, the mass, the unit normal along which the mass must move
/// to get clear (shorter than 1 only when the centre lies on the boundary) and the depth it must
/// move (above 0). The result is ignored.
using TZoneResponse = int (*)(TZone& zone, TMass& mass, float normalX, float normalY, float depth);

/// A zone's collision response as the zone keeps it: a TZoneResponse wherever one is read,
/// compared or called. Setting it (`zone->ColResponse = f`, OverrideCollision) also tells the step
/// that a zone's response changed, so that whether every zone answers with ColDefault is looked
/// at anew only then instead of at every step.
class ZoneResponse {
  public:
    ZoneResponse(TZoneResponse response) noexcept : response(response) {}  // NOLINT: implicit, as a TZoneResponse
    ZoneResponse(const ZoneResponse&) noexcept = default;
    ~ZoneResponse() = default;
    ZoneResponse& operator=(const ZoneResponse& other) noexcept { return *this = other.response; }
    ZoneResponse& operator=(TZoneResponse other) noexcept {
        response = other;
        Changed();
        return *this;
    }
    operator TZoneResponse() const noexcept { return response; }  // NOLINT: implicit, as a TZoneResponse

  private:
    static void Changed() noexcept;
    TZoneResponse response;
};

/// Static polygonal collision geometry of one of four styles; active while in zoneRegistry.
class TZone : public TObject {
  public:
    static constexpr int32_t LINE = 0;  ///< open polyline, solid on both sides of every edge
    static constexpr int32_t LOOP = 1;  ///< closed polyline, an outline with no inside
    static constexpr int32_t FILL = 2;  ///< closed polygon, solid inside
    static constexpr int32_t HOLE = 3;  ///< closed polygon, solid outside

    std::string name;                    ///< free text; "Zone" after Create
    std::vector<float> origArea;         ///< local vertices x0, y0, x1, y1, ... before scale and rotation
    std::vector<float> area;             ///< the same after scale and rotation, relative to the position
    int32_t style = LINE;                ///< LINE, LOOP, FILL or HOLE; other values never collide
    float friction = 0;                  ///< 0..1, combined with the mass's friction in ColDefault
    float offsetX = 0, offsetY = 0;      ///< position in world units
    float angle = 0;                     ///< rotation in degrees
    float scaleX = 1, scaleY = 1;        ///< scale of the local coordinates
    float red = 1, green = 1, blue = 1;  ///< colour, 0..1 per channel
    float alpha = 1;                     ///< opacity factor
    int32_t blend = 1;                   ///< drawing blend mode (1 mask .. 5 shade)
    int32_t colGroup = -1;               ///< 0 collides with nothing; masses of the same group pass through
    ZoneResponse ColResponse;            ///< collision response; ColDefault unless overridden
    QuadTreePtr quadTree;                ///< filter over `area` as of the last CalcQuadTree; may be shared
    int32_t qtLevel = 0;                 ///< level last given to CalcQuadTree
    ImagePtr image;                      ///< drawn in place of the outline when set; may be shared
    float imgScaleX = 1, imgScaleY = 1;  ///< extra scale of the image
    int32_t aIndex = -1;                 ///< slot in zoneRegistry, -1 while inactive

    /// An inactive zone without vertices or quadtree; it needs CalcQuadTree before it collides.
    TZone();
    ~TZone() override;

    // --- creation, files and registration -------------------------------------------------------
    /// New active zone named "Zone" from local vertex pairs, or none when the array is shorter
    /// than two vertices or of odd length. The style is stored unchecked, friction clamped to
    /// 0..1, colGroup -1 takes a fresh group; the quadtree is built at qtLevel.
    static std::shared_ptr<TZone> Create(std::vector<float> coordinates, int32_t style, float friction,
                                         int32_t colGroup, int32_t qtLevel);
    /// Reads one zone record from the stream's current position (the stream stays open and ends
    /// up after the record) and activates the zone. `flag` is not used. Answers:
    /// - none when the stream is missing or the record does not begin with "ZONE";
    /// - none when the record is truncated anywhere up to its image fields, or its quadtree nests
    ///   deeper than TQuadTree::kMaxReadDepth;
    /// - none when the coordinate count is odd or below 4 (the record is still read to its end
    ///   when it can be, so a following record stays readable);
    /// - a zone without image when the image is not embedded (a stream has no file beside it)
    ///   or the embedded PNG is damaged.
    static std::shared_ptr<TZone> Load(const StreamPtr& source, int32_t flag = 1);
    /// As above from a file; a separate image is read from "<path without ext>_img.png" beside it
    /// (made absolute), and a missing or unreadable image file gives a zone without image. No
    /// extension is added to the path. None when the file cannot be opened.
    static std::shared_ptr<TZone> Load(const std::string& path, int32_t flag = 1);
    /// Writes one zone record at the stream's current position, leaving the stream open. The
    /// image, if any, is always embedded (PNG level 9); `backup` and `embedImage` are not used.
    /// A missing stream writes nothing. Returns 0.
    virtual int Save(const StreamPtr& target, int32_t backup, int32_t embedImage);
    /// Writes a zone file. An empty path or a directory writes nothing. When the path as given
    /// names a file: with backup set it is first copied to "<path>.bak" (if that copy fails,
    /// nothing is written). ".kzn" is added to a path without extension. The file is written
    /// beside its target and renamed over it only when complete, so a failed save leaves the old
    /// file in place; the file the path named is deleted after that only when the extension made
    /// it a different file. The image is embedded (level 9) when embedImage is set, otherwise
    /// written to "<final path without ext>_img.png" (level 5). Returns 0.
    virtual int Save(const std::string& path, int32_t backup, int32_t embedImage);
    /// A new active zone with the same settings, vertices, group, level and response; it shares
    /// this zone's quadtree and image.
    virtual std::shared_ptr<TZone> Copy();
    /// Takes a slot in zoneRegistry when inactive. A zone not held by a shared_ptr cannot be
    /// registered and stays inactive. Returns 0.
    virtual int Activate();
    /// Gives the slot back when active; the zone stays usable. Returns 0.
    virtual int DeActivate();
    /// Same as DeActivate.
    virtual int Free();

    // --- settings -----------------------------------------------------------------------------
    /// Free text; a name is stored as one line in files, so line breaks are saved as spaces.
    virtual int SetName(const std::string& text);
    /// The name.
    virtual std::string GetName();
    /// Clamped to 0..1.
    virtual int SetFriction(float value);
    /// Friction 0..1 (a loaded zone keeps the value its file held).
    virtual float GetFriction();
    /// Stored unchecked; the quadtree keeps the old style until the next rebuild.
    virtual int SetStyle(int32_t value);
    /// LINE, LOOP, FILL, HOLE or whatever was stored.
    virtual int32_t GetStyle();
    /// Places the zone in world units; never rebuilds anything.
    virtual int Position(float x, float y);
    /// Shifts the position by (dx, dy) world units.
    virtual int Move(float dx, float dy);
    /// Position x in world units (same as GetX).
    virtual float GetPositionX();
    /// Position y in world units (same as GetY).
    virtual float GetPositionY();
    /// Position x in world units.
    virtual float GetX();
    /// Position y in world units.
    virtual float GetY();
    /// Sets the rotation in degrees, recomputes the transformed vertices and rebuilds the quadtree.
    virtual int Rotate(float degrees);
    /// Adds to the rotation in degrees, then as Rotate.
    virtual int Turn(float degrees);
    /// Rotation in degrees.
    virtual float GetRotation();
    /// Sets the scale, recomputes the transformed vertices and rebuilds the quadtree.
    virtual int SetScale(float x, float y);
    /// Writes the scale factors.
    virtual int GetScale(float& x, float& y);
    /// Channels 0..255, clamped, stored divided by 255.
    virtual int SetColor(int32_t r, int32_t g, int32_t b);
    /// Channels times 255, truncated toward zero.
    virtual int GetColor(int32_t& r, int32_t& g, int32_t& b);
    /// Stored unclamped.
    virtual int SetAlpha(float value);
    /// Opacity factor.
    virtual float GetAlpha();
    /// Stored unchecked.
    virtual int SetBlend(int32_t mode);
    /// Blend mode used when drawing.
    virtual int32_t GetBlend();

    // --- vertices (local coordinates, before scale and rotation) ------------------------------
    // An index out of range is misuse: reported through KINEMO_ASSERT, then the operation changes
    // nothing (reads give 0 or leave their outputs). A removal refused because only two vertices
    // are left is not misuse.
    /// Number of vertices.
    virtual int32_t VertCount();
    /// Appends a vertex.
    virtual int VertAddLast(float x, float y);
    /// Inserts a vertex before vertex 0.
    virtual int VertAddFirst(float x, float y);
    /// The new vertex takes index i (0..VertCount); out of range changes nothing.
    virtual int VertInsert(int32_t i, float x, float y);
    /// Removes the last vertex. Removals never leave fewer than two vertices; such a request
    /// changes nothing.
    virtual int VertRemoveLast();
    /// Removes vertex 0 (never below two vertices).
    virtual int VertRemoveFirst();
    /// Removes vertex i (0..VertCount-1); later vertices move down by one.
    virtual int VertRemove(int32_t i);
    /// Moves vertex i (0..VertCount-1); out of range changes nothing.
    virtual int VertPosition(int32_t i, float x, float y);
    /// Writes the local coordinates of vertex i; out of range leaves x and y unchanged.
    virtual int VertGetPosition(int32_t i, float& x, float& y);
    /// Local x of vertex i; 0 for an index out of range.
    virtual float VertGetX(int32_t i);
    /// Local y of vertex i; 0 for an index out of range.
    virtual float VertGetY(int32_t i);

    // --- derived data -------------------------------------------------------------------------
    /// Sets qtLevel and replaces the quadtree with one over the vertices' box widened by one unit
    /// on every side. Level 1 or less gives a single cell. No tree for a zone without vertices
    /// or of a style outside 0..3.
    virtual int CalcQuadTree(int32_t level);
    /// The level last given to CalcQuadTree.
    virtual int32_t GetQTLevel();
    /// A copy of the transformed vertices, relative to the position.
    virtual std::vector<float> GetArea();
    /// -1 takes a fresh group; other values are stored (0 collides with nothing).
    virtual int SetColGroup(int32_t group);
    /// Collision group; 0 collides with nothing.
    virtual int32_t GetColGroup();
    /// The image drawn in place of the outline, or none.
    virtual int ImageSet(const ImagePtr& img);
    /// The image, or none.
    virtual ImagePtr ImageGet();
    /// Extra scale of the image, on top of the zone's scale.
    virtual int ImageSetScale(float x, float y);
    /// Writes the image scale.
    virtual int ImageGetScale(float& x, float& y);

    // --- drawing, in world coordinates through the world's view --------------------------------
    /// Draws the outline (LINE, LOOP, HOLE), the filled polygon (FILL) or, when there is an image,
    /// only the image, modulated by the zone's colour, alpha and blend. The drawing layer's blend,
    /// colour, alpha, scale and rotation are left as they were. Returns 0.
    virtual int Draw();
    /// Draws the quadtree's leaves: filled when fill is not 0, otherwise outlines and diagonals.
    virtual int DrawQuadTree(int32_t fill);

    // --- collision ----------------------------------------------------------------------------
    /// Installs a response function; a null function restores ColDefault. Returns 0.
    virtual int OverrideCollision(TZoneResponse response);
    /// Recomputes every transformed vertex from the local ones; does not rebuild the quadtree.
    virtual int UpdateArea();
    /// Tests the mass against the zone; on penetration calls ColResponse and then emits a
    /// MASS_ZONE event at the contact point found before the response, with the depth as force.
    /// Always returns 0.
    virtual int Collide(TMass& mass);
    /// The standard response: pushes the mass out by depth along the normal (the push becomes
    /// velocity), then removes tangential motion up to 0.5 * depth * (zone + mass friction); a
    /// negative combined friction acts as 0. Returns 0.
    static int ColDefault(TZone& zone, TMass& mass, float normalX, float normalY, float depth);

  private:
    // Transformed coordinates of a local vertex.
    void Transform(float x, float y, float& tx, float& ty) const;
};

/// Writes the zone file `path` as TZone::Save does and tells whether it was written: the step that
/// failed and its errno.
TSaveResult SaveZoneFile(TZone& zone, const std::string& path, int32_t backup, int32_t embedImage);

/// Shared handle to a zone; empty for none.
using ZonePtr = std::shared_ptr<TZone>;

}  // namespace kinemo
