/* The flat function interface, one function per line, in its fixed order. Every line is the whole
 * definition of one function: its name, its result, its arguments and the class operation it
 * forwards to, and at its end a // comment saying in one sentence what the function does (units,
 * what none means), which is the function's documentation in kinemo_c.h. flat.h and flat.cpp make
 * the C++ functions from it, kinemo_c.cpp the C functions (kmMassCreate, ...), and the Python
 * package reads the same lines back from libkinemo_c.so (kmFunctionSignature). After a change run
 * /usr/bin/python3 scripts/gen_c_header.py, which writes the C prototypes with their comments
 * into kinemo_c.h (a test fails while it is stale); it reads the section headings below as well,
 * and refuses a line without comment. No include guard: the includer defines KM_FUNCTION first.
 *
 * The line kinds are in flat_macros.h. Type codes (C++ type / C type):
 *   Int           int32_t / int32_t            Float        float / float
 *   Text          std::string / const char*    Floats       std::vector<float> / pointer and count
 *   FloatOut      float& / float*              IntOut       int32_t& / int32_t*
 *   Source        path or stream / path        ImageSource  image, path or stream / path
 *   World, Mass, Constraint, Body, AdvBody, Rig, Zone, ColEvent, Image, Object: a handle that
 *                 must name a live object of that class; a missing one gives the neutral result
 *   MassOrNone, ConstraintOrNone, ImageOrNone, ObjectOrNone: a handle that may be none
 *   EventList     the events of a collision query, none when there are none / kmList
 *   ConstraintList a list of constraints / kmList
 *   Response      a zone's collision response function
 *   QueryOut      what a point or box query found (TQueryResult&) / two kmList*, masses and zones
 *   RayHitOut     where a ray met an object (TRayHit&) / kmRayHit*
 *   RayHitsOut    where a ray met each object (std::vector<TRayHit>&) / kmRayHit* and a capacity
 */

/* clang-format off */

/* --- Physics: the world and its view, class functions ------------------------------------------ */
KM_CLASS(Physics, Create, World, (Float, width, Float, height, Float, gravityY, Float, gravityX, Int, iterations)) // Makes a new current world with bounds (0, 0)-(width, height) in world units, gravity in world units per step^2 (y first), relaxation iterations per step (at most 1000), friction 1 and an 8x8 grid (off); nothing stays active from before.
KM_CLASS(Physics, Update, Int, ()) // Runs one simulation step of the current world: moves the free masses, then relaxes constraints and contacts; the events of the step replace the last step's. Returns 0; nothing without a world.
KM_CLASS(Physics, Free, Int, ()) // Retires the current world: zeroes its bounds, gravity, iterations and friction and drops every mass, constraint and zone from the simulation; then there is no world. Returns 0.
KM_CLASS(Physics, SetGravity, Int, (Float, x, Float, y)) // Sets the gravity added to every free mass each step, world units per step^2, x then y. Returns 0; nothing without a world.
KM_CLASS(Physics, SetIterations, Int, (Int, n)) // Sets the relaxation iterations per step, at most 1000 (more gives 1000); 0 or less: masses only move, nothing is relaxed or collided. Returns 0.
KM_CLASS(Physics, SetBounds, Int, (Float, x1, Float, y1, Float, x2, Float, y2)) // Sets the world bounds from two opposite corners in any order, world units; the grid is not resized (kmPhysicsSetGridSize does). Returns 0.
KM_CLASS(Physics, GetBounds, Int, (FloatOut, minX, FloatOut, minY, FloatOut, maxX, FloatOut, maxY)) // Writes the bounds' minimum and maximum corners in world units; without a world the outputs keep what they held. Returns 0.
KM_CLASS(Physics, SetFriction, Int, (Float, f)) // Sets the friction at the world bounds, unchecked (1 after Create). Returns 0.
KM_CLASS(Physics, UseShiftedGrid, Int, (Int, flag)) // flag non-zero: masses find their partners through the broad-phase grid; 0: each tests every later mass. Returns 0.
KM_CLASS(Physics, SetGridSize, Int, (Int, n)) // Sets the grid cells per axis, clamped to 8..128, and fits them to the current bounds. Returns 0.
KM_CLASS(Physics, SetDrawCoords, Int, (Float, x, Float, y)) // Puts the world point (x, y) at the centre of the drawing context. Returns 0.
KM_CLASS(Physics, SetDrawZoom, Int, (Float, zoom)) // Sets the view zoom in pixels per world unit. Returns 0.
KM_CLASS(Physics, SetDrawRotation, Int, (Float, degrees)) // Sets the view rotation in degrees; positive turns the picture clockwise. Returns 0.
KM_CLASS(Physics, UpdateTransform, Int, ()) // Recomputes the view from its centre, zoom and rotation and the drawing context's size; call it after changing them. Returns 0.
KM_CLASS(Physics, MouseX, Float, ()) // World x of the pointer, as the host program last told the drawing layer (screen 0, 0 until it does).
KM_CLASS(Physics, MouseY, Float, ()) // World y of the pointer, as the host program last told the drawing layer (screen 0, 0 until it does).
KM_CLASS(Physics, SimX, Float, (Float, sx, Float, sy)) // World x of the screen point (sx, sy) in pixels; sx itself without a world.
KM_CLASS(Physics, SimY, Float, (Float, sx, Float, sy)) // World y of the screen point (sx, sy) in pixels; sy itself without a world.
KM_CLASS(Physics, DrawImage, Int, (Image, image, Float, x, Float, y, Int, frame)) // Draws the image's frame with its handle at the world point (x, y), zoomed and turned with the view. Returns 0.
KM_CLASS(Physics, DrawPoly, Int, (Floats, points, Float, x, Float, y)) // Draws a filled polygon whose points (x0, y0, x1, y1, ...) are relative to the world point (x, y). Returns 0.
KM_CLASS(Physics, DrawLine, Int, (Float, x1, Float, y1, Float, x2, Float, y2)) // Draws a line between two world points. Returns 0.
KM_CLASS(Physics, DrawOval, Int, (Float, x, Float, y, Float, w, Float, h)) // Draws a filled oval with its corner at the world point (x, y) and size w x h in world units. Returns 0.
KM_CLASS(Physics, DrawRect, Int, (Float, x, Float, y, Float, w, Float, h)) // Draws a filled rectangle with its corner at the world point (x, y) and size w x h in world units. Returns 0.
KM_CLASS(Physics, ScreenX, Float, (Float, x, Float, y)) // Screen x in pixels of the world point (x, y); x itself without a world.
KM_CLASS(Physics, ScreenY, Float, (Float, x, Float, y)) // Screen y in pixels of the world point (x, y); y itself without a world.

/* --- Mass -------------------------------------------------------------------------------------- */
KM_CLASS(Mass, Create, Mass, (Float, x, Float, y, Float, mass, Float, radius, Float, friction, Int, colGroup)) // Makes a mass named "Mass" at rest at (x, y) world units, inactive until a switched-on constraint holds it; weight and radius (world units) unchecked, friction clamped to 0..1, colGroup -1 takes a fresh group.
KM_MEMBER(Mass, Copy, Mass, (Mass, mass)) // Makes an inactive mass with the same data and index, belonging to no body.
KM_MEMBER(Mass, SetName, Int, (Mass, mass, Text, text)) // Sets the name (free text). Returns 0.
KM_MEMBER(Mass, GetName, Text, (Mass, mass)) // The name; "" when none was given.
KM_MEMBER(Mass, Move, Int, (Mass, mass, Float, dx, Float, dy)) // Shifts a mass that is not frozen by (dx, dy) world units; the shift becomes velocity. Returns 0.
KM_MEMBER(Mass, Translate, Int, (Mass, mass, Float, dx, Float, dy)) // Shifts the mass by (dx, dy) world units, frozen or not, keeping its velocity. Returns 0.
KM_MEMBER(Mass, Position, Int, (Mass, mass, Float, x, Float, y)) // Places the mass at (x, y) world units, at rest, frozen or not. Returns 0.
KM_MEMBER(Mass, GetPositionX, Float, (Mass, mass)) // Current x, world units.
KM_MEMBER(Mass, GetPositionY, Float, (Mass, mass)) // Current y, world units (y grows downwards).
KM_MEMBER(Mass, GetPosition, Int, (Mass, mass, FloatOut, x, FloatOut, y)) // Writes the current position, world units. Returns 0.
KM_MEMBER(Mass, GetX, Float, (Mass, mass)) // Current x, world units (same as kmMassGetPositionX).
KM_MEMBER(Mass, GetY, Float, (Mass, mass)) // Current y, world units (same as kmMassGetPositionY).
KM_MEMBER(Mass, SetMass, Int, (Mass, mass, Float, value)) // Sets the weight, unchecked; only the ratio of two masses' weights matters. Returns 0.
KM_MEMBER(Mass, GetMass, Float, (Mass, mass)) // The weight.
KM_MEMBER(Mass, SetRadius, Int, (Mass, mass, Float, value)) // Sets the collision radius in world units, unchecked. Returns 0.
KM_MEMBER(Mass, GetRadius, Float, (Mass, mass)) // The collision radius, world units.
KM_MEMBER(Mass, SetFriction, Int, (Mass, mass, Float, value)) // Sets the friction, clamped to 0..1. Returns 0.
KM_MEMBER(Mass, GetFriction, Float, (Mass, mass)) // The friction, 0..1.
KM_MEMBER(Mass, Freeze, Int, (Mass, mass)) // Stops the mass where it is and keeps it there (no step or contact moves it) until kmMassThaw. Returns 0.
KM_MEMBER(Mass, Thaw, Int, (Mass, mass)) // Lets a frozen mass move again, starting from rest. Returns 0.
KM_MEMBER(Mass, IsFrozen, Int, (Mass, mass)) // 1 when the mass is frozen, else 0.
KM_MEMBER(Mass, SetVelocity, Int, (Mass, mass, Float, vx, Float, vy)) // Sets the velocity of a mass that is not frozen, world units per step. Returns 0.
KM_MEMBER(Mass, AddVelocity, Int, (Mass, mass, Float, vx, Float, vy)) // Adds to the velocity of a mass that is not frozen, world units per step. Returns 0.
KM_MEMBER(Mass, GetVelocityX, Float, (Mass, mass)) // x velocity, world units per step.
KM_MEMBER(Mass, GetVelocityY, Float, (Mass, mass)) // y velocity, world units per step.
KM_MEMBER(Mass, GetVX, Float, (Mass, mass)) // x velocity, world units per step (same as kmMassGetVelocityX).
KM_MEMBER(Mass, GetVY, Float, (Mass, mass)) // y velocity, world units per step (same as kmMassGetVelocityY).
KM_MEMBER(Mass, GetVelocity, Float, (Mass, mass)) // Speed, world units per step, 0 or more.
KM_MEMBER(Mass, GetColGroup, Int, (Mass, mass)) // The collision group; 0 touches nothing, masses of the same group pass through each other.
KM_MEMBER(Mass, SetColGroup, Int, (Mass, mass, Int, group)) // Sets the collision group; -1 takes a fresh automatic group (-2, -3, ...), 0 touches nothing. Returns 0.
KM_MEMBER(Mass, IsActive, Int, (Mass, mass)) // 1 while the mass takes part in the simulation (a switched-on constraint holds it), else 0.
KM_MEMBER(Mass, GetIndex, Int, (Mass, mass)) // The mass's index within its body, -1 when it belongs to none.
KM_MEMBER(Mass, GetAdvBody, AdvBody, (Mass, mass)) // The body the mass belongs to; none when it belongs to no body or the body was freed.
KM_MEMBER(Mass, Draw, Int, (Mass, mass)) // Draws the mass as an oval of its radius around its position, world coordinates. Returns 0.

/* --- Constraint -------------------------------------------------------------------------------- */
KM_CLASS(Constraint, Create, Constraint, (Mass, first, Mass, second, Float, restLength, Float, stiffness)) // Makes an inactive constraint named "Con" between two masses; restLength in world units, 0 or less takes their current distance; stiffness (0..1 per relaxation) stored unchecked.
KM_MEMBER(Constraint, SetName, Int, (Constraint, constraint, Text, text)) // Sets the name (free text). Returns 0.
KM_MEMBER(Constraint, GetName, Text, (Constraint, constraint)) // The name; "" when none was given.
KM_MEMBER(Constraint, Assign, Int, (Constraint, constraint, Body, body)) // Switches the constraint and its masses on for the body, once; nothing when the body holds it already. Returns 0.
KM_MEMBER(Constraint, Free, Int, (Constraint, constraint, Body, body)) // Switches the constraint off for the body and drops it from the body's list; nothing when the body does not hold it. Returns 0.
KM_MEMBER(Constraint, GetMass1, Mass, (Constraint, constraint)) // The first mass; none when there is none.
KM_MEMBER(Constraint, GetMass2, Mass, (Constraint, constraint)) // The second mass; none when there is none.
KM_MEMBER(Constraint, SetRestLength, Int, (Constraint, constraint, Float, length)) // Sets the rest length in world units; 0 or less takes the masses' current distance. Returns 0.
KM_MEMBER(Constraint, GetRestLength, Float, (Constraint, constraint)) // The rest length, world units.
KM_MEMBER(Constraint, SetStiffness, Int, (Constraint, constraint, Float, value)) // Sets the stiffness, the part of the error removed per relaxation, clamped to 0..1. Returns 0.
KM_MEMBER(Constraint, GetStiffness, Float, (Constraint, constraint)) // The stiffness as stored (0..1 unless Create or a file gave another value).
KM_MEMBER(Constraint, GetAngle, Float, (Constraint, constraint)) // Direction from the first mass to the second, degrees in -180..180; 0 without both masses.
KM_MEMBER(Constraint, GetLength, Float, (Constraint, constraint)) // Current distance between the masses, world units; 0 without both masses.
KM_MEMBER(Constraint, GetStress, Float, (Constraint, constraint)) // Length divided by rest length: 1 at rest, above 1 stretched; 0 for a rest length of 0.
KM_MEMBER(Constraint, IsActive, Int, (Constraint, constraint)) // 1 while the constraint is switched on (takes part in the step), else 0.
KM_MEMBER(Constraint, GetIndex, Int, (Constraint, constraint)) // The constraint's index within its body, -1 when it belongs to none.
KM_MEMBER(Constraint, GetAdvBody, AdvBody, (Constraint, constraint)) // The body the constraint belongs to; none when it belongs to no body or the body was freed.
KM_MEMBER(Constraint, Draw, Int, (Constraint, constraint)) // Draws the line between the two masses in world coordinates, in the current colour. Returns 0.

/* --- Body: a TAdvBody is a TBody too ----------------------------------------------------------- */
KM_CONSTRUCT(Body, Create, Body) // Makes a plain body named "Body" that holds nothing; constraints are switched on for it with kmConstraintAssign.
KM_MEMBER(Body, SetName, Int, (Body, body, Text, text)) // Sets the name (free text). Returns 0.
KM_MEMBER(Body, GetName, Text, (Body, body)) // The name.
KM_MEMBER(Body, GetConstraints, ConstraintList, (Body, body)) // A new list of the constraints switched on for the body, in order of assignment (empty, not 0, when there are none).
KM_MEMBER(Body, Free, Int, (Body, body)) // Switches off every constraint the body holds and empties its list; for an AdvBody it is kmAdvBodyFree, which also removes every element. Returns 0.
KM_MEMBER(Body, Clear, Int, (Body, body)) // Switches off every constraint the body holds and empties its list, for an AdvBody too (its elements stay). Returns 0.

/* --- AdvBody: whole body ----------------------------------------------------------------------- */
KM_CLASS_AS(AdvBody, Create, AdvBody, New, AdvBody, ()) // Makes an empty body named "Body" with indexed masses, constraints, rigs and images; it holds a body number until kmAdvBodyFree.
KM_CLASS(AdvBody, Load, AdvBody, (Source, source, Int, activate)) // Reads a body file (.kmb) from a path or an embedded-file name; activate non-zero switches it on. None when it cannot be opened or is not a sound body file.
KM_MEMBER_FIXED(AdvBody, Save, Int, (AdvBody, body, Source, destination), (1, 1)) // Writes the body file (".kmb" added to a name without extension) with its images inside, first copying an existing file to name.bak; an embedded-file name (embedded::...) is refused and writes nothing. Returns 0 whether or not it was written.
KM_MEMBER_FIXED(AdvBody, Copy, AdvBody, (AdvBody, body), (0)) // Makes a new, switched-off body with copies of the masses, constraints and rigs under the same indices, sharing the images; negative groups become fresh ones.
KM_MEMBER(AdvBody, CleanIndex, Int, (AdvBody, body)) // Closes the gaps in all four index sets (masses, constraints, rigs, images), keeping their order. Returns 0.
KM_MEMBER(AdvBody, Activate, Int, (AdvBody, body)) // Switches every constraint, and through them their masses, on for the body, once; a mass no constraint holds stays off. Returns 0.
KM_MEMBER(AdvBody, DeActivate, Int, (AdvBody, body)) // Switches every constraint of the body off. Returns 0.
KM_MEMBER(AdvBody, Free, Int, (AdvBody, body)) // Removes every rig, image, constraint and mass, switches the body off and gives its body number back; a freed body stays freed. Returns 0.
KM_MEMBER(AdvBody, Draw, Int, (AdvBody, body)) // Draws every rig in index order. Returns 0.
KM_MEMBER(AdvBody, Move, Int, (AdvBody, body, Float, dx, Float, dy)) // Shifts every mass that is not frozen by (dx, dy) world units; the shift becomes velocity. Returns 0.
KM_MEMBER(AdvBody, Translate, Int, (AdvBody, body, Float, dx, Float, dy)) // Shifts every mass by (dx, dy) world units, frozen or not, keeping velocities. Returns 0.
KM_MEMBER(AdvBody, Position, Int, (AdvBody, body, Float, x, Float, y)) // Puts the first mass at (x, y) world units and the others at their offsets from it, all at rest. Returns 0.
KM_MEMBER(AdvBody, GetPosition, Int, (AdvBody, body, FloatOut, x, FloatOut, y)) // Writes the position of the first mass, world units; without masses the outputs keep what they held. Returns 0.
KM_MEMBER(AdvBody, GetX, Float, (AdvBody, body)) // x of the first mass, world units; 0 without masses.
KM_MEMBER(AdvBody, GetY, Float, (AdvBody, body)) // y of the first mass, world units; 0 without masses.
KM_MEMBER(AdvBody, Rotate, Int, (AdvBody, body, Float, degrees)) // Turns the body rigidly about its first mass so that kmAdvBodyGetRotation gives `degrees`; every mass ends at rest. Returns 0.
KM_MEMBER(AdvBody, GetRotation, Float, (AdvBody, body)) // Direction of the first constraint, degrees in -180..180; 0 without constraints.
KM_MEMBER(AdvBody, Spin, Int, (AdvBody, body, Float, degrees)) // Turns the body by `degrees` about its first mass as a move, so the turn carries on as velocity. Returns 0.
KM_MEMBER(AdvBody, Turn, Int, (AdvBody, body, Float, degrees)) // Turns the body by `degrees` about its first mass, keeping every mass's velocity. Returns 0.
KM_MEMBER(AdvBody, Freeze, Int, (AdvBody, body)) // Freezes every mass of the body. Returns 0.
KM_MEMBER(AdvBody, Thaw, Int, (AdvBody, body)) // Thaws every mass of the body; each starts from rest. Returns 0.
KM_MEMBER(AdvBody, CollideAdvBody, EventList, (AdvBody, body, AdvBody, other)) // The last step's events between a mass of this body and a mass of `other`, as a list; 0 when there are none.
KM_MEMBER(AdvBody, CollideZone, EventList, (AdvBody, body, Zone, zone)) // The last step's events between a mass of this body and the zone, as a list; 0 when there are none.
KM_MEMBER(AdvBody, CollideBounds, EventList, (AdvBody, body)) // The last step's contacts of this body's masses with the world bounds, as a list; 0 when there are none.

/* --- AdvBody: masses by index ------------------------------------------------------------------ */
KM_MEMBER(AdvBody, MassAdd, Int, (AdvBody, body, Float, x, Float, y, Float, mass, Float, radius, Float, friction, Int, colGroup)) // Adds a mass as kmMassCreate makes it (inactive) and returns its index.
KM_MEMBER(AdvBody, MassRemove, Int, (AdvBody, body, Int, i)) // Removes mass i with the rigs riding on it and the constraints using it (and their rigs). Returns 0.
KM_MEMBER(AdvBody, MassMaxIndex, Int, (AdvBody, body)) // The highest mass index handed out; -1 for a body that never had a mass.
KM_MEMBER(AdvBody, MassSwapIndex, Int, (AdvBody, body, Int, i, Int, j)) // Exchanges mass indices i and j, renumbering the masses there. Returns 0.
KM_MEMBER(AdvBody, MassCleanIndex, Int, (AdvBody, body)) // Closes the gaps between mass indices, keeping the order. Returns 0.
KM_MEMBER(AdvBody, MassExists, Int, (AdvBody, body, Int, i)) // 1 when index i holds a mass, else 0 (never reported as misuse).
KM_MEMBER(AdvBody, MassGet, Mass, (AdvBody, body, Int, i)) // Mass i; none when index i holds no mass.
KM_MEMBER(AdvBody, MassSetName, Int, (AdvBody, body, Int, i, Text, text)) // Sets the name of mass i. Returns 0.
KM_MEMBER(AdvBody, MassGetName, Text, (AdvBody, body, Int, i)) // The name of mass i; "" when index i holds no mass.
KM_MEMBER(AdvBody, MassMove, Int, (AdvBody, body, Int, i, Float, dx, Float, dy)) // Shifts mass i, unless frozen, by (dx, dy) world units; the shift becomes velocity. Returns 0.
KM_MEMBER(AdvBody, MassTranslate, Int, (AdvBody, body, Int, i, Float, dx, Float, dy)) // Shifts mass i by (dx, dy) world units, frozen or not, keeping its velocity. Returns 0.
KM_MEMBER(AdvBody, MassPosition, Int, (AdvBody, body, Int, i, Float, x, Float, y)) // Places mass i at (x, y) world units, at rest. Returns 0.
KM_MEMBER(AdvBody, MassGetPositionX, Float, (AdvBody, body, Int, i)) // x of mass i, world units; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetPositionY, Float, (AdvBody, body, Int, i)) // y of mass i, world units; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetPosition, Int, (AdvBody, body, Int, i, FloatOut, x, FloatOut, y)) // Writes the position of mass i, world units; the outputs keep what they held when index i holds no mass. Returns 0.
KM_MEMBER(AdvBody, MassGetX, Float, (AdvBody, body, Int, i)) // x of mass i, world units; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetY, Float, (AdvBody, body, Int, i)) // y of mass i, world units; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassSetMass, Int, (AdvBody, body, Int, i, Float, value)) // Sets the weight of mass i, unchecked. Returns 0.
KM_MEMBER(AdvBody, MassGetMass, Float, (AdvBody, body, Int, i)) // The weight of mass i; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassSetRadius, Int, (AdvBody, body, Int, i, Float, value)) // Sets the collision radius of mass i, world units. Returns 0.
KM_MEMBER(AdvBody, MassGetRadius, Float, (AdvBody, body, Int, i)) // The collision radius of mass i, world units; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassSetFriction, Int, (AdvBody, body, Int, i, Float, value)) // Sets the friction of mass i, clamped to 0..1. Returns 0.
KM_MEMBER(AdvBody, MassGetFriction, Float, (AdvBody, body, Int, i)) // The friction of mass i; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassFreeze, Int, (AdvBody, body, Int, i)) // Freezes mass i (see kmMassFreeze). Returns 0.
KM_MEMBER(AdvBody, MassThaw, Int, (AdvBody, body, Int, i)) // Thaws mass i, starting from rest. Returns 0.
KM_MEMBER(AdvBody, MassIsFrozen, Int, (AdvBody, body, Int, i)) // 1 when mass i is frozen; 0 otherwise and when index i holds no mass.
KM_MEMBER(AdvBody, MassSetVelocity, Int, (AdvBody, body, Int, i, Float, vx, Float, vy)) // Sets the velocity of mass i, unless frozen, world units per step. Returns 0.
KM_MEMBER(AdvBody, MassAddVelocity, Int, (AdvBody, body, Int, i, Float, vx, Float, vy)) // Adds to the velocity of mass i, unless frozen, world units per step. Returns 0.
KM_MEMBER(AdvBody, MassGetVelocityX, Float, (AdvBody, body, Int, i)) // x velocity of mass i, world units per step; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetVelocityY, Float, (AdvBody, body, Int, i)) // y velocity of mass i, world units per step; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetVX, Float, (AdvBody, body, Int, i)) // x velocity of mass i, world units per step; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetVY, Float, (AdvBody, body, Int, i)) // y velocity of mass i, world units per step; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetVelocity, Float, (AdvBody, body, Int, i)) // Speed of mass i, world units per step; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassGetColGroup, Int, (AdvBody, body, Int, i)) // The collision group of mass i; 0 when index i holds no mass.
KM_MEMBER(AdvBody, MassSetColGroup, Int, (AdvBody, body, Int, i, Int, group)) // Sets the collision group of mass i; -1 takes a fresh group. Returns 0.
KM_MEMBER(AdvBody, MassIsActive, Int, (AdvBody, body, Int, i)) // 1 when mass i takes part in the simulation; 0 otherwise and when index i holds no mass.
KM_MEMBER(AdvBody, MassDraw, Int, (AdvBody, body, Int, i)) // Draws mass i as an oval, world coordinates. Returns 0.
KM_MEMBER(AdvBody, MassDrawAll, Int, (AdvBody, body)) // Draws every mass in index order. Returns 0.

/* --- AdvBody: constraints by index ------------------------------------------------------------- */
KM_MEMBER_FIXED(AdvBody, ConAddAll, Int, (AdvBody, body), (1.0f)) // Joins every pair of masses (i < j) by a constraint at their current distance, stiffness 1. Returns 0.
KM_MEMBER(AdvBody, ConAdd, Int, (AdvBody, body, Int, m1, Int, m2, Float, restLength, Float, stiffness)) // Adds an inactive constraint between masses m1 and m2 and returns its index; restLength (world units) 0 or less takes their distance; -1 when either index holds no mass or m1 == m2.
KM_MEMBER(AdvBody, ConRemove, Int, (AdvBody, body, Int, i)) // Removes constraint i, switching it off for this body, and the rigs that use it. Returns 0.
KM_MEMBER(AdvBody, ConMaxIndex, Int, (AdvBody, body)) // The highest constraint index handed out; -1 for a body that never had a constraint.
KM_MEMBER(AdvBody, ConSwapIndex, Int, (AdvBody, body, Int, i, Int, j)) // Exchanges constraint indices i and j, renumbering the constraints there. Returns 0.
KM_MEMBER(AdvBody, ConCleanIndex, Int, (AdvBody, body)) // Closes the gaps between constraint indices, keeping the order. Returns 0.
KM_MEMBER(AdvBody, ConExists, Int, (AdvBody, body, Int, i)) // 1 when index i holds a constraint, else 0 (never reported as misuse).
KM_MEMBER(AdvBody, ConGet, Constraint, (AdvBody, body, Int, i)) // Constraint i; none when index i holds no constraint.
KM_MEMBER(AdvBody, ConSetName, Int, (AdvBody, body, Int, i, Text, text)) // Sets the name of constraint i. Returns 0.
KM_MEMBER(AdvBody, ConGetName, Text, (AdvBody, body, Int, i)) // The name of constraint i; "" when index i holds no constraint.
KM_MEMBER(AdvBody, ConAssign, Int, (AdvBody, body, Int, i)) // Switches constraint i and its masses on for this body, once. Returns 0.
KM_MEMBER(AdvBody, ConFree, Int, (AdvBody, body, Int, i)) // Switches constraint i off for this body. Returns 0.
KM_MEMBER(AdvBody, ConGetMass1, Int, (AdvBody, body, Int, i)) // The index of the first mass of constraint i (-1 when it has none); 0 when index i holds no constraint.
KM_MEMBER(AdvBody, ConGetMass2, Int, (AdvBody, body, Int, i)) // The index of the second mass of constraint i (-1 when it has none); 0 when index i holds no constraint.
KM_MEMBER(AdvBody, ConSetRestLength, Int, (AdvBody, body, Int, i, Float, length)) // Sets the rest length of constraint i, world units; 0 or less takes the current distance. Returns 0.
KM_MEMBER(AdvBody, ConGetRestLength, Float, (AdvBody, body, Int, i)) // The rest length of constraint i, world units; 0 when index i holds no constraint.
KM_MEMBER(AdvBody, ConSetStiffness, Int, (AdvBody, body, Int, i, Float, value)) // Sets the stiffness of constraint i, clamped to 0..1. Returns 0.
KM_MEMBER(AdvBody, ConGetStiffness, Float, (AdvBody, body, Int, i)) // The stiffness of constraint i; 0 when index i holds no constraint.
KM_MEMBER(AdvBody, ConGetAngle, Float, (AdvBody, body, Int, i)) // Direction of constraint i, degrees in -180..180; 0 when index i holds no constraint.
KM_MEMBER(AdvBody, ConGetLength, Float, (AdvBody, body, Int, i)) // Current length of constraint i, world units; 0 when index i holds no constraint.
KM_MEMBER(AdvBody, ConGetStress, Float, (AdvBody, body, Int, i)) // Length / rest length of constraint i; 0 when index i holds no constraint.
KM_MEMBER(AdvBody, ConDraw, Int, (AdvBody, body, Int, i)) // Draws constraint i as a line, world coordinates. Returns 0.
KM_MEMBER(AdvBody, ConDrawAll, Int, (AdvBody, body)) // Draws every constraint in index order. Returns 0.

/* --- AdvBody: rigs by index -------------------------------------------------------------------- */
KM_MEMBER(AdvBody, RigAdd, Int, (AdvBody, body, Int, image, Int, mass, Int, con, Float, angle)) // Adds a rig showing image index `image` on mass index `mass`, turned along constraint index `con` (below 0 or empty: none) plus `angle` degrees; returns its index, -1 when the image or mass index is empty.
KM_MEMBER(AdvBody, RigRemove, Int, (AdvBody, body, Int, i)) // Removes rig i; nothing else is touched. Returns 0.
KM_MEMBER(AdvBody, RigMaxIndex, Int, (AdvBody, body)) // The highest rig index handed out; -1 for a body that never had a rig.
KM_MEMBER(AdvBody, RigSwapIndex, Int, (AdvBody, body, Int, i, Int, j)) // Exchanges rig indices i and j, renumbering the rigs there. Returns 0.
KM_MEMBER(AdvBody, RigCleanIndex, Int, (AdvBody, body)) // Closes the gaps between rig indices, keeping the order. Returns 0.
KM_MEMBER(AdvBody, RigExists, Int, (AdvBody, body, Int, i)) // 1 when index i holds a rig, else 0 (never reported as misuse).
KM_MEMBER(AdvBody, RigGet, Rig, (AdvBody, body, Int, i)) // Rig i; none when index i holds no rig.
KM_MEMBER(AdvBody, RigSetName, Int, (AdvBody, body, Int, i, Text, text)) // Sets the name of rig i. Returns 0.
KM_MEMBER(AdvBody, RigGetName, Text, (AdvBody, body, Int, i)) // The name of rig i; "" when index i holds no rig.
KM_MEMBER(AdvBody, RigSetImage, Int, (AdvBody, body, Int, i, Int, image)) // Makes rig i show the body's image at index `image`; nothing when that index is empty. Returns 0.
KM_MEMBER(AdvBody, RigGetImage, Int, (AdvBody, body, Int, i)) // The lowest image index holding the picture of rig i, -1 when the picture is not in this body; 0 when index i holds no rig.
KM_MEMBER(AdvBody, RigSetMass, Int, (AdvBody, body, Int, i, Int, mass)) // Makes rig i ride on the body's mass at index `mass`; nothing when that index is empty. Returns 0.
KM_MEMBER(AdvBody, RigGetMass, Int, (AdvBody, body, Int, i)) // The index of the mass of rig i, -1 when it has none; 0 when index i holds no rig.
KM_MEMBER(AdvBody, RigSetConstraint, Int, (AdvBody, body, Int, i, Int, con)) // Makes rig i turn along the constraint at index `con`; below 0 or an empty index: none. Returns 0.
KM_MEMBER(AdvBody, RigGetConstraint, Int, (AdvBody, body, Int, i)) // The index of the constraint of rig i, -1 when it has none; 0 when index i holds no rig.
KM_MEMBER(AdvBody, RigSetAngle, Int, (AdvBody, body, Int, i, Float, degrees)) // Sets the angle of rig i, degrees. Returns 0.
KM_MEMBER(AdvBody, RigGetAngle, Float, (AdvBody, body, Int, i)) // The angle of rig i, degrees; 0 when index i holds no rig.
KM_MEMBER(AdvBody, RigSetScale, Int, (AdvBody, body, Int, i, Float, x, Float, y)) // Sets the drawing scale factors of rig i, unchecked. Returns 0.
KM_MEMBER(AdvBody, RigGetScale, Int, (AdvBody, body, Int, i, FloatOut, x, FloatOut, y)) // Writes the drawing scale factors of rig i; the outputs keep what they held when index i holds no rig. Returns 0.
KM_MEMBER(AdvBody, RigSetColor, Int, (AdvBody, body, Int, i, Int, r, Int, g, Int, b)) // Sets the colour of rig i, components 0..255 (clamped). Returns 0.
KM_MEMBER(AdvBody, RigGetColor, Int, (AdvBody, body, Int, i, IntOut, r, IntOut, g, IntOut, b)) // Writes the colour of rig i, components 0..255; the outputs keep what they held when index i holds no rig. Returns 0.
KM_MEMBER(AdvBody, RigSetAlpha, Int, (AdvBody, body, Int, i, Float, value)) // Sets the opacity of rig i, clamped to 0..1. Returns 0.
KM_MEMBER(AdvBody, RigGetAlpha, Float, (AdvBody, body, Int, i)) // The opacity of rig i, 0..1; 0 when index i holds no rig.
KM_MEMBER(AdvBody, RigSetBlend, Int, (AdvBody, body, Int, i, Int, mode)) // Sets the blend mode of rig i (KM_BLEND_MASK ...), unchecked. Returns 0.
KM_MEMBER(AdvBody, RigGetBlend, Int, (AdvBody, body, Int, i)) // The blend mode of rig i; 0 when index i holds no rig.
KM_MEMBER(AdvBody, RigDraw, Int, (AdvBody, body, Int, i)) // Draws rig i. Returns 0.

/* --- AdvBody: images by index ------------------------------------------------------------------ */
KM_MEMBER(AdvBody, ImageAdd, Int, (AdvBody, body, ImageSource, source)) // Loads a PNG from a path or embedded-file name into the body and returns its index; -1 when it cannot be loaded.
KM_MEMBER(AdvBody, ImageRemove, Int, (AdvBody, body, Int, i)) // Removes image i and every rig that shows it. Returns 0.
KM_MEMBER(AdvBody, ImageMaxIndex, Int, (AdvBody, body)) // The highest image index handed out; -1 for a body that never had an image.
KM_MEMBER(AdvBody, ImageSwapIndex, Int, (AdvBody, body, Int, i, Int, j)) // Exchanges image indices i and j. Returns 0.
KM_MEMBER(AdvBody, ImageReplace, Int, (AdvBody, body, Int, i, ImageSource, source)) // Puts a PNG loaded from a path or embedded-file name at index i, handing it to every rig that showed the old image; 1 when done, 0 (nothing changed) when i is out of range or the PNG cannot be loaded.
KM_MEMBER(AdvBody, ImageCleanIndex, Int, (AdvBody, body)) // Closes the gaps between image indices, keeping the order. Returns 0.
KM_MEMBER(AdvBody, ImageExists, Int, (AdvBody, body, Int, i)) // 1 when index i holds an image, else 0 (never reported as misuse).
KM_MEMBER(AdvBody, ImageGet, Image, (AdvBody, body, Int, i)) // Image i; none when index i holds no image.

/* --- Rig ----------------------------------------------------------------------------------------- */
KM_CLASS(Rig, Create, Rig, (ImageOrNone, image, MassOrNone, mass, ConstraintOrNone, constraint, Float, angle)) // Makes a rig named "Rig" showing the image (0: none, draws nothing) on the mass (0: none, draws nothing), turned along the constraint (0: none) plus `angle` degrees; scale, colour and alpha 1, blend 1.
KM_MEMBER(Rig, SetName, Int, (Rig, rig, Text, text)) // Sets the name (free text). Returns 0.
KM_MEMBER(Rig, GetName, Text, (Rig, rig)) // The name; "" when none was given.
KM_MEMBER(Rig, SetImage, Int, (Rig, rig, ImageOrNone, picture)) // Sets the picture; 0 for none, which draws nothing. Returns 0.
KM_MEMBER(Rig, GetImage, Image, (Rig, rig)) // The picture; none when it has none.
KM_MEMBER(Rig, SetMass, Int, (Rig, rig, MassOrNone, mass)) // Sets the mass the rig rides on; 0 for none, which draws nothing. Returns 0.
KM_MEMBER(Rig, GetMass, Mass, (Rig, rig)) // The mass the rig rides on; none when it has none.
KM_MEMBER(Rig, SetConstraint, Int, (Rig, rig, ConstraintOrNone, constraint)) // Sets the constraint the rig turns along; 0 for none, then it turns by its angle alone. Returns 0.
KM_MEMBER(Rig, GetConstraint, Constraint, (Rig, rig)) // The constraint the rig turns along; none when it has none.
KM_MEMBER(Rig, SetAngle, Int, (Rig, rig, Float, degrees)) // Sets the angle in degrees, added to the constraint's direction. Returns 0.
KM_MEMBER(Rig, GetAngle, Float, (Rig, rig)) // The angle, degrees.
KM_MEMBER(Rig, SetScale, Int, (Rig, rig, Float, x, Float, y)) // Sets the drawing scale factors, unchecked. Returns 0.
KM_MEMBER(Rig, GetScale, Int, (Rig, rig, FloatOut, x, FloatOut, y)) // Writes the drawing scale factors. Returns 0.
KM_MEMBER(Rig, SetColor, Int, (Rig, rig, Int, r, Int, g, Int, b)) // Sets the colour, components 0..255 (clamped). Returns 0.
KM_MEMBER(Rig, GetColor, Int, (Rig, rig, IntOut, r, IntOut, g, IntOut, b)) // Writes the colour, components 0..255. Returns 0.
KM_MEMBER(Rig, SetAlpha, Int, (Rig, rig, Float, value)) // Sets the opacity, clamped to 0..1. Returns 0.
KM_MEMBER(Rig, GetAlpha, Float, (Rig, rig)) // The opacity, 0..1.
KM_MEMBER(Rig, SetBlend, Int, (Rig, rig, Int, mode)) // Sets the blend mode (KM_BLEND_MASK ...), unchecked. Returns 0.
KM_MEMBER(Rig, GetBlend, Int, (Rig, rig)) // The blend mode as stored.
KM_MEMBER(Rig, GetIndex, Int, (Rig, rig)) // The rig's index within its body, -1 when it belongs to none.
KM_MEMBER(Rig, GetAdvBody, AdvBody, (Rig, rig)) // The body the rig belongs to; none when it belongs to no body.
KM_MEMBER(Rig, Draw, Int, (Rig, rig)) // Draws the image with its handle on the mass, turned and tinted as set; nothing without image or mass. Returns 0.

/* --- Zone ---------------------------------------------------------------------------------------- */
KM_CLASS(Zone, Create, Zone, (Floats, coordinates, Int, style, Float, friction, Int, colGroup, Int, qtLevel)) // Makes an active zone named "Zone" from local vertex pairs (x0, y0, x1, y1, ...; coordinatesCount floats) of style KM_LINE ...; friction clamped to 0..1, colGroup -1 takes a fresh group, quadtree built to qtLevel. None when the count is odd or below 4.
KM_CLASS_FIXED(Zone, Load, Zone, (Source, source), (1)) // Reads a zone file (.kzn) from a path or embedded-file name, with its separate image when there is one, and activates the zone; none when it cannot be opened or is not a sound zone file.
KM_MEMBER(Zone, Save, Int, (Zone, zone, Source, target, Int, backup, Int, embedImage)) // Writes a zone file (".kzn" added to a path without extension); backup non-zero first copies an existing file to path.bak; embedImage non-zero puts the image inside; an embedded-file name (embedded::...) is refused and writes nothing. Returns 0 whether or not it was written.
KM_MEMBER(Zone, Copy, Zone, (Zone, zone)) // Makes an active zone with the same settings, vertices, group and response, sharing the quadtree and image.
KM_MEMBER(Zone, Activate, Int, (Zone, zone)) // Switches the zone into the simulation when it is off. Returns 0.
KM_MEMBER(Zone, DeActivate, Int, (Zone, zone)) // Switches the zone out of the simulation; it stays usable. Returns 0.
KM_MEMBER(Zone, Free, Int, (Zone, zone)) // The same as kmZoneDeActivate. Returns 0.
KM_MEMBER(Zone, SetName, Int, (Zone, zone, Text, text)) // Sets the name (free text; line breaks are saved as spaces). Returns 0.
KM_MEMBER(Zone, GetName, Text, (Zone, zone)) // The name.
KM_MEMBER(Zone, SetFriction, Int, (Zone, zone, Float, value)) // Sets the friction, clamped to 0..1. Returns 0.
KM_MEMBER(Zone, GetFriction, Float, (Zone, zone)) // The friction, 0..1 (a loaded zone keeps the value its file held).
KM_MEMBER(Zone, SetStyle, Int, (Zone, zone, Int, value)) // Sets the style (KM_LINE, KM_LOOP, KM_FILL, KM_HOLE), unchecked; the quadtree keeps the old style until kmZoneCalcQuadTree rebuilds it. Returns 0.
KM_MEMBER(Zone, GetStyle, Int, (Zone, zone)) // The style as stored (KM_LINE ...).
KM_MEMBER(Zone, Position, Int, (Zone, zone, Float, x, Float, y)) // Places the zone's origin at (x, y) world units. Returns 0.
KM_MEMBER(Zone, Move, Int, (Zone, zone, Float, dx, Float, dy)) // Shifts the zone by (dx, dy) world units. Returns 0.
KM_MEMBER(Zone, GetPositionX, Float, (Zone, zone)) // Position x, world units (same as kmZoneGetX).
KM_MEMBER(Zone, GetPositionY, Float, (Zone, zone)) // Position y, world units (same as kmZoneGetY).
KM_MEMBER(Zone, GetX, Float, (Zone, zone)) // Position x, world units.
KM_MEMBER(Zone, GetY, Float, (Zone, zone)) // Position y, world units.
KM_MEMBER(Zone, Rotate, Int, (Zone, zone, Float, degrees)) // Sets the rotation in degrees about the zone's origin and rebuilds its quadtree. Returns 0.
KM_MEMBER(Zone, Turn, Int, (Zone, zone, Float, degrees)) // Adds `degrees` to the rotation, then as kmZoneRotate. Returns 0.
KM_MEMBER(Zone, GetRotation, Float, (Zone, zone)) // The rotation, degrees.
KM_MEMBER(Zone, SetScale, Int, (Zone, zone, Float, x, Float, y)) // Sets the scale of the local coordinates and rebuilds the quadtree. Returns 0.
KM_MEMBER(Zone, GetScale, Int, (Zone, zone, FloatOut, x, FloatOut, y)) // Writes the scale factors. Returns 0.
KM_MEMBER(Zone, SetColor, Int, (Zone, zone, Int, r, Int, g, Int, b)) // Sets the colour, components 0..255 (clamped). Returns 0.
KM_MEMBER(Zone, GetColor, Int, (Zone, zone, IntOut, r, IntOut, g, IntOut, b)) // Writes the colour, components 0..255. Returns 0.
KM_MEMBER(Zone, SetAlpha, Int, (Zone, zone, Float, value)) // Sets the opacity factor, unclamped. Returns 0.
KM_MEMBER(Zone, GetAlpha, Float, (Zone, zone)) // The opacity factor.
KM_MEMBER(Zone, SetBlend, Int, (Zone, zone, Int, mode)) // Sets the blend mode (KM_BLEND_MASK ...), unchecked. Returns 0.
KM_MEMBER(Zone, GetBlend, Int, (Zone, zone)) // The blend mode as stored.
KM_MEMBER(Zone, VertCount, Int, (Zone, zone)) // The number of vertices.
KM_MEMBER(Zone, VertAddLast, Int, (Zone, zone, Float, x, Float, y)) // Appends the vertex (x, y), local coordinates. Returns 0.
KM_MEMBER(Zone, VertAddFirst, Int, (Zone, zone, Float, x, Float, y)) // Inserts the vertex (x, y), local coordinates, before vertex 0. Returns 0.
KM_MEMBER(Zone, VertInsert, Int, (Zone, zone, Int, i, Float, x, Float, y)) // Inserts the vertex (x, y), local coordinates, as vertex i (0..count); out of range changes nothing. Returns 0.
KM_MEMBER(Zone, VertRemoveLast, Int, (Zone, zone)) // Removes the last vertex, unless only two are left. Returns 0.
KM_MEMBER(Zone, VertRemoveFirst, Int, (Zone, zone)) // Removes vertex 0, unless only two are left. Returns 0.
KM_MEMBER(Zone, VertRemove, Int, (Zone, zone, Int, i)) // Removes vertex i (0..count - 1), unless only two are left; later vertices move down. Returns 0.
KM_MEMBER(Zone, VertPosition, Int, (Zone, zone, Int, i, Float, x, Float, y)) // Moves vertex i to (x, y), local coordinates; out of range changes nothing. Returns 0.
KM_MEMBER(Zone, VertGetPosition, Int, (Zone, zone, Int, i, FloatOut, x, FloatOut, y)) // Writes the local coordinates of vertex i; out of range the outputs keep what they held. Returns 0.
KM_MEMBER(Zone, VertGetX, Float, (Zone, zone, Int, i)) // Local x of vertex i; 0 for an index out of range.
KM_MEMBER(Zone, VertGetY, Float, (Zone, zone, Int, i)) // Local y of vertex i; 0 for an index out of range.
KM_MEMBER(Zone, CalcQuadTree, Int, (Zone, zone, Int, level)) // Rebuilds the quadtree that filters collisions to `level` (1 or less: one cell; built at most 16 deep). Returns 0.
KM_MEMBER(Zone, GetQTLevel, Int, (Zone, zone)) // The level last given to the quadtree.
KM_MEMBER(Zone, GetArea, Floats, (Zone, zone)) // Writes up to `capacity` floats of the vertices after scale and rotation (x0, y0, ...; relative to the position) to `out`; returns how many floats there are.
KM_MEMBER(Zone, SetColGroup, Int, (Zone, zone, Int, group)) // Sets the collision group; -1 takes a fresh group, 0 collides with nothing, masses of the same group pass through. Returns 0.
KM_MEMBER(Zone, GetColGroup, Int, (Zone, zone)) // The collision group; 0 collides with nothing.
KM_MEMBER(Zone, ImageSet, Int, (Zone, zone, ImageOrNone, image)) // Sets the image drawn in place of the outline; 0 for none. Returns 0.
KM_MEMBER(Zone, ImageGet, Image, (Zone, zone)) // The image drawn in place of the outline; none when it has none.
KM_MEMBER(Zone, ImageSetScale, Int, (Zone, zone, Float, x, Float, y)) // Sets the image's scale, on top of the zone's. Returns 0.
KM_MEMBER(Zone, ImageGetScale, Int, (Zone, zone, FloatOut, x, FloatOut, y)) // Writes the image's scale. Returns 0.
KM_MEMBER(Zone, Draw, Int, (Zone, zone)) // Draws the outline (KM_LINE, KM_LOOP, KM_HOLE), the filled polygon (KM_FILL) or, when it has one, the image, in world coordinates. Returns 0.
KM_MEMBER_FIXED(Zone, DrawQuadTree, Int, (Zone, zone), (1)) // Draws the quadtree's leaves, filled. Returns 0.
KM_MEMBER(Zone, OverrideCollision, Int, (Zone, zone, Response, response)) // Sets the function that answers the zone's collisions with the context it is to be given (see kmZoneResponse); 0 restores the standard push-out with friction. Returns 0.

/* --- ColEvent: the queue (class functions), then one event ------------------------------------- */
KM_CLASS(ColEvent, Create, ColEvent, (Mass, mass, ObjectOrNone, partner, Float, x, Float, y, Float, force)) // Makes an event of the mass with a partner (a mass, a zone, the world or 0) at (x, y) world units with a force (overlap depth, world units); its kind follows the partner, 0 gives KM_MASS_CUSTOM. Records nothing.
KM_CLASS(ColEvent, SetMode, Int, (Int, mode)) // Sets how kmColEventEmit records events (KM_MODE_DISCARD, KM_MODE_UPDATE, KM_MODE_REPLACE; other values act as UPDATE). Returns 0.
KM_CLASS(ColEvent, Emit, Int, (ColEvent, event)) // Offers the event to the collision hooks and records what they pass on, unless the mode is KM_MODE_DISCARD. Returns 0.
KM_CLASS(ColEvent, Post, Int, (ColEvent, event, Int, mode)) // Records the event without the hooks; a pair recorded before takes its point and, by mode, has the force replaced (KM_MODE_REPLACE) or added; KM_MODE_DISCARD records nothing. Returns 0.
KM_CLASS(ColEvent, Poll, ColEvent, ()) // Takes the first queued event and makes it the current one; none (and no current event) when the queue is empty.
KM_CLASS(ColEvent, Peek, ColEvent, ()) // The first queued event without taking it; none when the queue is empty.
KM_CLASS(ColEvent, Seek, ColEvent, (Object, a, ObjectOrNone, b)) // The record of the pair (a, b) since the last flush, polled or not, in either order; b 0 stands for the world (bounds contacts). None when there is none.
KM_CLASS(ColEvent, Flush, Int, ()) // Empties the queue and the records; the current event becomes none. Each step does it before its contacts. Returns 0.
KM_CLASS(ColEvent, GetCurrent, ColEvent, ()) // The event last taken by kmColEventPoll; none when there is none.
KM_MEMBER(ColEvent, GetID, Int, (ColEvent, event)) // The kind of contact: KM_MASS_MASS, KM_MASS_ZONE, KM_MASS_BOUNDS or KM_MASS_CUSTOM.
KM_MEMBER(ColEvent, GetMass1, Mass, (ColEvent, event)) // The mass that made contact; none when there is none.
KM_MEMBER(ColEvent, GetMass2, Mass, (ColEvent, event)) // The partner when it is a mass; none otherwise.
KM_MEMBER(ColEvent, GetZone, Zone, (ColEvent, event)) // The partner when it is a zone; none otherwise.
KM_MEMBER(ColEvent, GetX, Float, (ColEvent, event)) // x of the contact point, world units.
KM_MEMBER(ColEvent, GetY, Float, (ColEvent, event)) // y of the contact point, world units.
KM_MEMBER(ColEvent, GetForce, Float, (ColEvent, event)) // The contact's strength: overlap depth in world units, added up (or replaced) over the step's contacts of the pair.

/* --- World: the same functions as the Physics ones of the same operation ----------------------- */
KM_CLASS_AS(World, Create, Physics, Create, World, (Float, width, Float, height, Float, gravityY, Float, gravityX, Int, iterations)) // kmPhysicsCreate under a shorter name.
KM_CLASS_AS(World, Update, Physics, Update, Int, ()) // kmPhysicsUpdate under a shorter name: one simulation step.
KM_CLASS_AS(World, Free, Physics, Free, Int, ()) // kmPhysicsFree under a shorter name.
KM_CLASS_AS(World, SetGravity, Physics, SetGravity, Int, (Float, x, Float, y)) // kmPhysicsSetGravity under a shorter name (world units per step^2, x then y).
KM_CLASS_AS(World, SetIterations, Physics, SetIterations, Int, (Int, n)) // kmPhysicsSetIterations under a shorter name.
KM_CLASS_AS(World, SetBounds, Physics, SetBounds, Int, (Float, x1, Float, y1, Float, x2, Float, y2)) // kmPhysicsSetBounds under a shorter name (two opposite corners, world units).
KM_CLASS_AS(World, SetFriction, Physics, SetFriction, Int, (Float, f)) // kmPhysicsSetFriction under a shorter name.
KM_CLASS_AS(World, UseShiftedGrid, Physics, UseShiftedGrid, Int, (Int, flag)) // kmPhysicsUseShiftedGrid under a shorter name.
KM_CLASS_AS(World, SetGridSize, Physics, SetGridSize, Int, (Int, n)) // kmPhysicsSetGridSize under a shorter name (8..128 cells per axis).

/* --- Physics: queries on the current world, class functions (docs/queries.md) ------------------ */
KM_CLASS(Physics, QueryPoint, Int, (Float, x, Float, y, Float, radius, Int, group, QueryOut, found)) // Finds the active masses whose disc, and the active zones whose shape, come within radius (0 or more) world units of (x, y): a LINE or LOOP by an edge, a FILL by an edge or its inside, a HOLE by an edge or its outside; touching counts. A group other than 0 finds only what a mass of that group would touch. Writes two new lists in slot order to *foundMasses and *foundZones (0 for an empty one; a 0 pointer: not wanted). Returns how many objects it found, 0 without a world, -1 (KM_ERROR_CHECK) for a coordinate that is not finite or a negative radius.
KM_CLASS(Physics, QueryBox, Int, (Float, x, Float, y, Float, width, Float, height, Int, group, QueryOut, found)) // Finds the active masses whose disc, and the active zones whose edges or solid part (a FILL's inside, a HOLE's outside), meet the box with corner (x, y) and size width x height (each 0 or more) world units; touching counts. Groups, lists and result as for kmPhysicsQueryPoint; -1 (KM_ERROR_CHECK) for a coordinate that is not finite or a negative size.
KM_CLASS(Physics, RayCast, Int, (Float, x1, Float, y1, Float, x2, Float, y2, Int, group, RayHitOut, hit)) // The first object the ray from (x1, y1) to (x2, y2) meets, a mass's disc or an edge of a zone of any style, among those a mass of the group would touch (group 0: all): returns 1 and writes *hit (its mass or zone a new handle to release), 0 when it meets nothing (hit untouched) or without a world, -1 (KM_ERROR_CHECK) for an end that is not finite.
KM_CLASS(Physics, RayCastAll, Int, (Float, x1, Float, y1, Float, x2, Float, y2, Int, group, RayHitsOut, hits)) // Every object the ray from (x1, y1) to (x2, y2) meets, once each at its first point, by fraction (then masses before zones, then slot), as kmPhysicsRayCast sees them: writes up to hitsCapacity of them to hits (new handles, to release) and returns how many there are; a 0 array with capacity 0 asks the count; -1 (KM_ERROR_CHECK) for an end that is not finite.

/* clang-format on */
