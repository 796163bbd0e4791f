/*
 * Builds a fixed little physics world and turns its state into text, so that the effect of a call
 * can be judged by comparing two strings. BuildScene makes the objects in a set order, runs one
 * step and polls one event. Snapshot then prints the scene's objects, the queue, the
 * out-parameters, the folder's files and, if there is a window, the pixels. Show supplies the
 * wording: objects it met when it was made appear by label, others by contents, so no address gets
 * into the text. The queue is read through static calls, so Snapshot reports the queue as it
 * stands, not one kept in Scene.
 */
#include "tests/flat/flat_scene.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/draw.h"
#include "tests/support/gl_test_context.h"

namespace kinemo::testing {
namespace {

// The embedded:: prefix names a file built into the program, so the scene needs no image on disk.
const char* kLogo = "embedded::media/kinemologo.png";

// Each byte is mixed in by xor and then spread by a multiplication that wraps at 64 bits, so the
// order of the bytes counts as well as their values. Empty input returns the start value.
uint64_t Hash(const void* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    return h;
}

}  // namespace

// Moves the mass twice the depth along the normal: with normal (0, -1) and depth 1.5, posY drops
// by 3. The old position stays as it was. Describe recognises this function by its address and
// prints "test" for it.
int TestResponse(TZone&, TMass& mass, float normalX, float normalY, float depth) {
    mass.posX += normalX * depth * 2;
    mass.posY += normalY * depth * 2;
    return 0;
}

Scene BuildScene() {
    Scene s;
    s.dir = std::make_unique<TempDir>();
    // Clearing first means that the pixel hash in Snapshot starts from the same picture for each
    // scene. Without a window there is nothing to clear, and Snapshot skips the pixels by the same
    // test.
    if (gfx::GraphicsWidth() > 0) {
        ResetDrawState();
        gfx::Cls();
    }
    // The mode is set through a static call, so it is given here rather than taken over from
    // whatever ran before.
    TColEvent::SetMode(TColEvent::MODE_UPDATE);
    s.world = TPhysics::Create(800, 600, 0.1f, 0.05f, 2);
    TPhysics::SetDrawCoords(150, 200);
    TPhysics::SetDrawZoom(0.25f);
    TPhysics::UpdateTransform();

    // Everything rests on the line or leans on its neighbour, so that the one step records
    // contacts with the zone and between the bodies.
    s.zone = TZone::Create({0, 210, 400, 210}, TZone::LINE, 0.3f, 9, 2);
    s.zone->SetName("Ground");

    s.body = TAdvBody::New();
    s.body->SetName("Sled");
    // The masses stand at x 100.5, 120.5, 140.5 and 160.5. With y 206 and radius 4 their lowest
    // points are at 210, exactly on the line.
    for (int i = 0; i < 4; ++i) s.body->MassAdd(100.5f + 20 * i, 206, 1 + 0.5f * i, 4, 0.2f, 1);
    s.body->MassSetName(0, "head");
    s.body->ConAdd(0, 1, 0, 0.9f);
    s.body->ConAdd(1, 2, 0, 0.8f);
    // Masses 2 and 3 are 20 apart but this link is given 25, so the body does not start at rest.
    s.body->ConAdd(2, 3, 25, 0.7f);
    s.body->ConSetName(1, "spine");
    s.body->ImageAdd(std::string(kLogo));
    // A rig names its parts by index, so the masses, the constraints and the image have to be in
    // the body before it.
    s.body->RigAdd(0, 1, 0, 15);
    s.body->RigSetName(0, "face");
    s.body->MassSetVelocity(1, 0.5f, -0.25f);
    s.body->MassFreeze(2);
    s.body->Activate();
    // Taken from the body instead of being loaded again, so the free rig below shares one image
    // object with the body and both print the same label.
    s.image = s.body->ImageGet(0);

    s.other = TAdvBody::New();
    s.other->SetName("Other");
    // Lies about 5.6 from the body's last mass at (160.5, 206), less than the two radii of 4
    // together, so the two overlap. Its group is 2 where the body's masses have 1.
    s.other->MassAdd(166, 205, 2, 4, 0.1f, 2);
    s.other->MassAdd(185, 205, 1, 3, 0.1f, 2);
    s.other->ConAdd(0, 1, 0, 1);
    s.other->Activate();

    // Radius 3 puts its lowest point at 209.5, half a unit above the line.
    s.mass = TMass::Create(250.25f, 206.5f, 1.5f, 3, 0.4f, 3);
    s.mass->SetName("Lone");
    s.mass->SetVelocity(1.5f, -0.5f);
    s.partner = TMass::Create(270, 190, 1, 2, 0, 3);
    s.con = TConstraint::Create(s.mass, s.partner, 0, 0.6f);
    s.con->SetName("Tie");
    s.plain = std::make_shared<TBody>();
    s.plain->SetName("Plain");
    s.con->Assign(s.plain);
    s.rig = TRig::Create(s.image, s.mass, s.con, 30);
    s.rig->SetName("Tag");

    // The step has to come before Poll, since it is what puts events in the queue. The polled
    // event becomes the current one that Snapshot prints.
    TPhysics::Update();
    s.event = TColEvent::Poll();

    // Two files hold plain text, so that a save over them changes their hash, and two are real
    // saves that a load can open.
    WriteFileBytes(s.File("body.kmb"), "old body");
    WriteFileBytes(s.File("zone.kzn"), "old zone");
    s.body->Save(s.File("saved.kmb"), 0, 1);
    s.zone->Save(s.File("saved.kzn"), 0, 1);
    return s;
}

// Labels are keyed by address and taken once, here. A mass put into a body afterwards is unknown
// to this Show and prints as "new", while a Show made later gives it a label.
Show::Show(const Scene& s) {
    names = {{s.world.get(), "world"}, {s.body.get(), "body"},     {s.other.get(), "other"},
             {s.mass.get(), "mass"},   {s.partner.get(), "partner"}, {s.con.get(), "con"},
             {s.plain.get(), "plain"}, {s.rig.get(), "rig"},         {s.zone.get(), "zone"},
             {s.image.get(), "image"}, {s.event.get(), "event"}};
    for (const auto& [body, label] : {std::pair{s.body, "body"}, std::pair{s.other, "other"}}) {
        // The inner parentheses make ".m" + number a std::string first; label is a plain char
        // pointer and could not be added to ".m" directly. Mass 3 of the body becomes "body.m3".
        for (size_t i = 0; i < body->mArray.size(); ++i) names[body->mArray[i].get()] = label + (".m" + std::to_string(i));
        for (size_t i = 0; i < body->cArray.size(); ++i) names[body->cArray[i].get()] = label + (".c" + std::to_string(i));
        for (size_t i = 0; i < body->rArray.size(); ++i) names[body->rArray[i].get()] = label + (".r" + std::to_string(i));
    }
    // Empty slots and unset members have all landed under the null key, which must not carry a
    // label.
    names.erase(nullptr);
}

std::string Show::operator()(int32_t value) const { return std::to_string(value); }

// Hexadecimal notation keeps the exact value, so a difference in the last bit shows: 0.1f prints
// as 0x1.99999ap-4. Zero and minus zero differ too.
std::string Show::operator()(float value) const {
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

std::string Show::operator()(const std::string& value) const { return "\"" + value + "\""; }

std::string Show::operator()(const std::vector<float>& values) const {
    std::string out = "[";
    for (float v : values) out += (*this)(v) + " ";
    return out + "]";
}

// A missing list and an empty one read differently, "no list" against "events[]", because a query
// may answer with either.
std::string Show::operator()(const ColEventList& events) const {
    if (!events) return "no list";
    std::string out = "events[";
    for (const ColEventPtr& e : *events) out += (*this)(e) + "; ";
    return out + "]";
}

std::string Show::operator()(const std::list<ConstraintPtr>& constraints) const {
    std::string out = "constraints[";
    for (const ConstraintPtr& c : constraints) out += (*this)(c) + "; ";
    return out + "]";
}

std::string Show::operator()(const TObject* object) const {
    if (!object) return "none";
    auto named = names.find(object);
    return named != names.end() ? named->second : "new " + Describe(object);
}

// Groups below -1 are replaced by their order of appearance, so that two runs with different
// numbers still match: -57, -12, -57 gives auto1, auto2, auto1. emplace leaves a known group
// alone, and the size is read before the insertion, hence the + 1. The numbering lasts as long as
// this Show, so the order of calls matters.
std::string Show::Group(int32_t group) const {
    if (group >= -1) return std::to_string(group);
    auto [it, added] = groups.emplace(group, static_cast<int32_t>(groups.size()) + 1);
    return "auto" + std::to_string(it->second);
}

// Tries one class after another. TBody is tested near the end and covers TAdvBody, which adds its
// own part inside that branch. Null fails each cast and ends as "object of another class".
std::string Show::Describe(const TObject* object) const {
    const Show& v = *this;
    std::ostringstream o;
    // References print as a label or "unnamed" and are not described further: a mass names its
    // body and a body describes its masses, so following both ways would not end.
    auto ref = [&](const TObject* x) {
        auto named = names.find(x);
        return !x ? std::string("none") : named != names.end() ? named->second : std::string("unnamed");
    };
    if (auto* w = dynamic_cast<const TPhysics*>(object)) {
        o << "world bounds " << v(w->boundsMinX) << " " << v(w->boundsMinY) << " " << v(w->boundsMaxX) << " "
          << v(w->boundsMaxY) << " friction " << v(w->friction) << " gravity " << v(w->gravityX) << " "
          << v(w->gravityY) << " i " << w->i << " grid " << w->gridon << " " << w->gridsize << " " << v(w->ratiox)
          << " " << v(w->ratioy) << " view " << v(w->drawOffsetX) << " " << v(w->drawOffsetY) << " "
          << v(w->drawScale) << " " << v(w->centerX) << " " << v(w->centerY) << " " << v(w->drawRot) << " "
          << v(w->drawIX) << " " << v(w->drawIY) << " " << v(w->drawJX) << " " << v(w->drawJY);
    } else if (auto* m = dynamic_cast<const TMass*>(object)) {
        // The cast serves the getters called on mm below.
        auto& mm = const_cast<TMass&>(*m);
        o << "mass " << v(m->name) << " at " << v(m->posX) << " " << v(m->posY) << " old " << v(m->oldPosX) << " "
          << v(m->oldPosY) << " mass " << v(m->mass) << " radius " << v(m->radius) << " group "
          << Group(mm.GetColGroup()) << " friction " << v(m->friction) << " frozen " << m->frozen << " active "
          << mm.IsActive() << " index " << m->index << " body " << ref(mm.GetAdvBody().get());
    } else if (auto* c = dynamic_cast<const TConstraint*>(object)) {
        auto& cc = const_cast<TConstraint&>(*c);
        o << "constraint " << v(c->name) << " " << ref(c->m[0].get()) << "-" << ref(c->m[1].get()) << " rest "
          << v(c->restLength) << " stiffness " << v(c->stiffness) << " active " << cc.IsActive() << " index "
          << c->index << " body " << ref(cc.GetAdvBody().get());
    } else if (auto* r = dynamic_cast<const TRig*>(object)) {
        auto& rr = const_cast<TRig&>(*r);
        o << "rig " << v(r->name) << " image " << ref(r->image.get()) << " mass " << ref(r->mass.get()) << " con "
          << ref(r->con.get()) << " angle " << v(r->angle) << " scale " << v(r->scaleX) << " " << v(r->scaleY)
          << " colour " << v(r->red) << " " << v(r->green) << " " << v(r->blue) << " alpha " << v(r->alpha)
          << " blend " << r->blend << " index " << r->index << " body " << ref(rr.GetAdvBody().get());
    } else if (auto* z = dynamic_cast<const TZone*>(object)) {
        // The quad tree is compared through the bytes it writes. A zone without a tree leaves the
        // stream empty and gets the hash of no bytes.
        TMemoryStream tree;
        if (z->quadTree) z->quadTree->Write(tree);
        o << "zone " << v(z->name) << " local " << v(z->origArea) << " area " << v(z->area) << " style " << z->style
          << " friction " << v(z->friction) << " at " << v(z->offsetX) << " " << v(z->offsetY) << " angle "
          << v(z->angle) << " scale " << v(z->scaleX) << " " << v(z->scaleY) << " colour " << v(z->red) << " "
          << v(z->green) << " " << v(z->blue) << " alpha " << v(z->alpha) << " blend " << z->blend << " group "
          << Group(z->colGroup) << " response "
          << (z->ColResponse == &TZone::ColDefault ? "default" : z->ColResponse == &TestResponse ? "test" : "other")
          << " tree " << Hash(tree.Bytes().data(), tree.Bytes().size()) << " level " << z->qtLevel << " image "
          << ref(z->image.get()) << " " << v(z->imgScaleX) << " " << v(z->imgScaleY) << " active "
          << (z->aIndex >= 0);
    } else if (auto* e = dynamic_cast<const TColEvent*>(object)) {
        o << "event " << e->id << " " << ref(e->obj1.get()) << " " << ref(e->obj2.get()) << " at " << v(e->x) << " "
          << v(e->y) << " force " << v(e->force);
    } else if (auto* i = dynamic_cast<const TImage*>(object)) {
        // The frames are counted but their pixels are not read, so a change inside a frame does
        // not show here.
        o << "image " << i->Width() << "x" << i->Height() << " frames " << i->frames.size() << " flags " << i->flags
          << " handle " << v(i->handleX) << " " << v(i->handleY);
    } else if (auto* b = dynamic_cast<const TBody*>(object)) {
        o << "body " << v(b->name) << " switched on:";
        for (const ConstraintPtr& c : b->conList) o << " " << ref(c.get());
        if (auto* a = dynamic_cast<const TAdvBody*>(b)) {
            o << " numbered " << (a->aIndex >= 0) << " counts " << a->mIndex << " " << a->cIndex << " " << a->rIndex
              << " " << a->iIndex;
            // Removed entries keep a line of their own, so the position of a line still tells the
            // index.
            for (const MassPtr& m : a->mArray) o << "\n    " << (m ? Describe(m.get()) : "empty");
            for (const ConstraintPtr& c : a->cArray) o << "\n    " << (c ? Describe(c.get()) : "empty");
            for (const RigPtr& r : a->rArray) o << "\n    " << (r ? Describe(r.get()) : "empty");
            for (const ImagePtr& i : a->iArray) o << "\n    " << (i ? ref(i.get()) + " " + Describe(i.get()) : "empty");
        }
    } else {
        o << "object of another class";
    }
    return o.str();
}

// Makes a new Show for each snapshot, so automatic groups are counted from 1 again and two
// snapshots number them alike.
std::string Snapshot(const Scene& s) {
    Show show(s);
    std::ostringstream o;
    for (const TObject* object : {static_cast<const TObject*>(s.world.get()), static_cast<const TObject*>(s.body.get()),
                                  static_cast<const TObject*>(s.other.get()), static_cast<const TObject*>(s.mass.get()),
                                  static_cast<const TObject*>(s.partner.get()), static_cast<const TObject*>(s.con.get()),
                                  static_cast<const TObject*>(s.plain.get()), static_cast<const TObject*>(s.rig.get()),
                                  static_cast<const TObject*>(s.zone.get()), static_cast<const TObject*>(s.image.get()),
                                  static_cast<const TObject*>(s.event.get())}) {
        o << show(object) << ": " << show.Describe(object) << "\n";
    }
    o << "queue head " << show(TColEvent::Peek()) << ", current " << show(TColEvent::GetCurrent()) << "\n";
    // The records of this step, by pair: with the zone, with the world and with each other.
    std::vector<MassPtr> masses = {s.mass, s.partner};
    // Removed masses leave null slots, which are passed over.
    for (const AdvBodyPtr& body : {s.body, s.other})
        for (const MassPtr& m : body->mArray)
            if (m) masses.push_back(m);
    // With all slots filled there are 8 masses, so 8 rows and 28 pairs. Starting j after i asks
    // for each pair once.
    for (size_t i = 0; i < masses.size(); ++i) {
        o << "records of " << show(masses[i]) << ": " << show(TColEvent::Seek(masses[i], s.zone)) << ", "
          << show(TColEvent::Seek(masses[i], nullptr));
        for (size_t j = i + 1; j < masses.size(); ++j) o << ", " << show(TColEvent::Seek(masses[i], masses[j]));
        o << "\n";
    }
    o << "outs " << show(s.f[0]) << " " << show(s.f[1]) << " " << show(s.f[2]) << " " << show(s.f[3]) << " " << s.n[0]
      << " " << s.n[1] << " " << s.n[2] << "\n";
    // The order of a directory listing is unspecified, so the map sorts the files by name. The
    // folder's own path is left out, as it differs between scenes.
    std::map<std::string, uint64_t> files;
    for (const auto& entry : std::filesystem::directory_iterator(s.dir->Path())) {
        const std::string bytes = ReadFileBytes(entry.path().string());
        files[entry.path().filename().string()] = Hash(bytes.data(), bytes.size());
    }
    for (const auto& [name, hash] : files) o << "file " << name << " " << hash << "\n";
    // A snapshot taken with a window has this extra line, so it cannot equal one taken without.
    if (gfx::GraphicsWidth() > 0) {
        const std::vector<unsigned char> pixels = gfx::ReadPixels(0, 0, gfx::GraphicsWidth(), gfx::GraphicsHeight());
        o << "pixels " << Hash(pixels.data(), pixels.size()) << "\n";
    }
    return o.str();
}

}  // namespace kinemo::testing
