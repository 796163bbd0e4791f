#ifndef KINEMO_C_H
#define KINEMO_C_H
/* The C interface of Kinemo, exported by libkinemo_c.so: the functions of the flat interface
 * (flat_table.h) under a km prefix, kmMassCreate, kmMassSetRadius, ..., with the same arguments
 * in the same order, for C compilers and for other languages' foreign-function interfaces.
 * Positions and lengths are in world units (y grows downwards), velocities in world units per
 * step, angles in degrees.
 *
 * - Objects travel as handles. Every handle a function returns is new and keeps its object alive
 *   until kmRelease; release every handle you are given (releasing 0 does nothing). A released
 *   handle is never valid again, so using it is detected, not followed.
 * - A missing (0), released or unknown handle, or one of the wrong class, is not passed on: the
 *   function returns its neutral result (0, 0.0f, "", 0 for a handle) and changes nothing;
 *   kmLastErrorCode() and kmLastError() say what was wrong, and an error handler set with
 *   kmSetErrorHandler is called at once. A handle argument may be 0 only where the function's
 *   comment says what 0 means there; a handle result that is "none" is 0.
 * - Strings go in as NUL-terminated const char*. A returned name belongs to the handle it was
 *   asked of: it stays valid until that handle is released or is asked for a name again, so names
 *   of two objects can be used side by side. Paths (Source, ImageSource) are file-system or
 *   embedded-file names.
 * - Arrays go in as a pointer and a count of floats (kmZoneCreate(xy, count, ...)). kmZoneGetArea
 *   writes up to `capacity` floats to `out` and returns how many the area has.
 * - Out-parameters are pointers; 0 means "not wanted". An output the operation does not write
 *   keeps what the caller put there.
 * - Collision queries and BodyGetConstraints return a kmList handle (0 for a query that found
 *   nothing): kmListCount and kmListGet read it. The world's queries (kmPhysicsQueryPoint,
 *   kmPhysicsQueryBox) write such lists through pointers, and the ray casts kmRayHit structs
 *   whose handles are new; docs/queries.md has their rules.
 * - Index positions: a body keeps its masses, constraints, images and rigs at positions 0 ..
 *   MaxIndex, and a position may be empty (after a Remove). Naming an empty position, or one
 *   outside that range, is misuse like a wrong handle: the call gives its neutral answer and
 *   reports KM_ERROR_CHECK. Ask kmAdvBodyMassExists (ConExists, ...) first to test a position
 *   without an error; kmAdvBodyGetPositions gives NaN for an empty one. The Python package raises
 *   KinemoError for the same calls.
 * - Threads: the library is for one thread at a time. Any thread may call it, but never two at
 *   once; a program with several threads serialises its calls. What went wrong is kept for each
 *   thread: kmLastErrorCode and kmLastError answer for the calling thread's last call. */

#include <stdint.h>

/* The version of the interface this header declares. kmGetVersion() says which the loaded
 * libkinemo_c.so is: before 1.0 a program is safe with a library of its own minor version. */
#define KINEMO_C_VERSION_MAJOR 0
#define KINEMO_C_VERSION_MINOR 1
#define KINEMO_C_VERSION_PATCH 0
#define KINEMO_C_VERSION (KINEMO_C_VERSION_MAJOR * 10000 + KINEMO_C_VERSION_MINOR * 100 + KINEMO_C_VERSION_PATCH)

#if defined(__GNUC__)
#define KM_API __attribute__((visibility("default")))
#else
#define KM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Zone styles (kmZoneCreate, kmZoneSetStyle). */
enum { KM_LINE = 0, KM_LOOP = 1, KM_FILL = 2, KM_HOLE = 3 };
/* Kinds of collision event (kmColEventGetID, kmEventRecord.kind). */
enum { KM_MASS_CUSTOM = -1, KM_MASS_MASS = 1, KM_MASS_ZONE = 2, KM_MASS_BOUNDS = 3 };
/* Event modes (kmColEventSetMode, kmColEventPost). */
enum { KM_MODE_DISCARD = 0, KM_MODE_UPDATE = 1, KM_MODE_REPLACE = 2 };
/* Blend modes of drawing (kmZoneSetBlend, ...). */
enum { KM_BLEND_MASK = 1, KM_BLEND_SOLID = 2, KM_BLEND_ALPHA = 3, KM_BLEND_LIGHT = 4, KM_BLEND_SHADE = 5 };

/* One opaque handle type; the names below say which class a function expects. */
typedef struct kmObject_* kmHandle;
typedef kmHandle kmWorld;
typedef kmHandle kmMass;
typedef kmHandle kmConstraint;
typedef kmHandle kmBody; /* a TBody or a TAdvBody */
typedef kmHandle kmAdvBody;
typedef kmHandle kmRig;
typedef kmHandle kmZone;
typedef kmHandle kmColEvent;
typedef kmHandle kmImage;
typedef kmHandle kmSnapshot; /* a world's state, taken by kmWorldSnapshot */
typedef kmHandle kmList;

/* A zone's collision response: the zone, the mass, the unit normal along which the mass must move,
 * the depth (above 0) and the context given with it to kmZoneOverrideCollision. The handles are
 * lent for the call and released after it. Zones may use up to 1024 different function and
 * context pairs at once; a pair no reachable zone uses any more is given back. */
typedef int32_t (*kmZoneResponse)(kmZone zone, kmMass mass, float normalX, float normalY, float depth, void* context);

/* Where a ray met an object (kmPhysicsRayCast, kmPhysicsRayCastAll): the mass or the zone (a new
 * handle to release with kmRelease; the other one is 0), the point in world units, the unit
 * normal there turned towards the ray's start (against the ray for a ray that starts inside a disc
 * or runs along an edge; 0, 0 for a ray of length 0), and the fraction along the ray, 0 at its
 * start to 1 at its end. */
typedef struct kmRayHit {
    kmMass mass;
    kmZone zone;
    float x, y;
    float normalX, normalY;
    float fraction;
} kmRayHit;

/* The generator keeps one prototype per line, so that each can be found with grep. */
/* clang-format off */
/* --- generated from flat_table.h by scripts/gen_c_header.py: do not edit --- */

/* --- Physics: the world and its view, class functions ----------------------------------------- */

/* Makes a new current world with bounds (0, 0)-(width, height) in world units, gravity in world
 * units per step^2 (y first), relaxation iterations per step (at most 1000), friction 1 and an
 * 8x8 grid (off); nothing stays active from before. */
KM_API kmWorld kmPhysicsCreate(float width, float height, float gravityY, float gravityX, int32_t iterations);

/* Runs one simulation step of the current world: moves the free masses, then relaxes constraints
 * and contacts; the events of the step replace the last step's. Returns 0; nothing without a
 * world. */
KM_API int32_t kmPhysicsUpdate(void);

/* Retires the current world: zeroes its bounds, gravity, iterations and friction and drops every
 * mass, constraint and zone from the simulation; then there is no world. Returns 0. */
KM_API int32_t kmPhysicsFree(void);

/* Sets the gravity added to every free mass each step, world units per step^2, x then y. Returns
 * 0; nothing without a world. */
KM_API int32_t kmPhysicsSetGravity(float x, float y);

/* Sets the relaxation iterations per step, at most 1000 (more gives 1000); 0 or less: masses
 * only move, nothing is relaxed or collided. Returns 0. */
KM_API int32_t kmPhysicsSetIterations(int32_t n);

/* Sets the world bounds from two opposite corners in any order, world units; the grid is not
 * resized (kmPhysicsSetGridSize does). Returns 0. */
KM_API int32_t kmPhysicsSetBounds(float x1, float y1, float x2, float y2);

/* Writes the bounds' minimum and maximum corners in world units; without a world the outputs
 * keep what they held. Returns 0. */
KM_API int32_t kmPhysicsGetBounds(float* minX, float* minY, float* maxX, float* maxY);

/* Sets the friction at the world bounds, unchecked (1 after Create). Returns 0. */
KM_API int32_t kmPhysicsSetFriction(float f);

/* flag non-zero: masses find their partners through the broad-phase grid; 0: each tests every
 * later mass. Returns 0. */
KM_API int32_t kmPhysicsUseShiftedGrid(int32_t flag);

/* Sets the grid cells per axis, clamped to 8..128, and fits them to the current bounds. Returns
 * 0. */
KM_API int32_t kmPhysicsSetGridSize(int32_t n);

/* Puts the world point (x, y) at the centre of the drawing context. Returns 0. */
KM_API int32_t kmPhysicsSetDrawCoords(float x, float y);

/* Sets the view zoom in pixels per world unit. Returns 0. */
KM_API int32_t kmPhysicsSetDrawZoom(float zoom);

/* Sets the view rotation in degrees; positive turns the picture clockwise. Returns 0. */
KM_API int32_t kmPhysicsSetDrawRotation(float degrees);

/* Recomputes the view from its centre, zoom and rotation and the drawing context's size; call it
 * after changing them. Returns 0. */
KM_API int32_t kmPhysicsUpdateTransform(void);

/* World x of the pointer, as the host program last told the drawing layer (screen 0, 0 until it
 * does). */
KM_API float kmPhysicsMouseX(void);

/* World y of the pointer, as the host program last told the drawing layer (screen 0, 0 until it
 * does). */
KM_API float kmPhysicsMouseY(void);

/* World x of the screen point (sx, sy) in pixels; sx itself without a world. */
KM_API float kmPhysicsSimX(float sx, float sy);

/* World y of the screen point (sx, sy) in pixels; sy itself without a world. */
KM_API float kmPhysicsSimY(float sx, float sy);

/* Draws the image's frame with its handle at the world point (x, y), zoomed and turned with the
 * view. Returns 0. */
KM_API int32_t kmPhysicsDrawImage(kmImage image, float x, float y, int32_t frame);

/* Draws a filled polygon whose points (x0, y0, x1, y1, ...) are relative to the world point (x,
 * y). Returns 0. */
KM_API int32_t kmPhysicsDrawPoly(const float* points, int32_t pointsCount, float x, float y);

/* Draws a line between two world points. Returns 0. */
KM_API int32_t kmPhysicsDrawLine(float x1, float y1, float x2, float y2);

/* Draws a filled oval with its corner at the world point (x, y) and size w x h in world units.
 * Returns 0. */
KM_API int32_t kmPhysicsDrawOval(float x, float y, float w, float h);

/* Draws a filled rectangle with its corner at the world point (x, y) and size w x h in world
 * units. Returns 0. */
KM_API int32_t kmPhysicsDrawRect(float x, float y, float w, float h);

/* Screen x in pixels of the world point (x, y); x itself without a world. */
KM_API float kmPhysicsScreenX(float x, float y);

/* Screen y in pixels of the world point (x, y); y itself without a world. */
KM_API float kmPhysicsScreenY(float x, float y);

/* --- Mass ------------------------------------------------------------------------------------- */

/* Makes a mass named "Mass" at rest at (x, y) world units, inactive until a switched-on
 * constraint holds it; weight and radius (world units) unchecked, friction clamped to 0..1,
 * colGroup -1 takes a fresh group. */
KM_API kmMass kmMassCreate(float x, float y, float mass, float radius, float friction, int32_t colGroup);

/* Makes an inactive mass with the same data and index, belonging to no body. */
KM_API kmMass kmMassCopy(kmMass mass);

/* Sets the name (free text). Returns 0. */
KM_API int32_t kmMassSetName(kmMass mass, const char* text);

/* The name; "" when none was given. */
KM_API const char* kmMassGetName(kmMass mass);

/* Shifts a mass that is not frozen by (dx, dy) world units; the shift becomes velocity. Returns
 * 0. */
KM_API int32_t kmMassMove(kmMass mass, float dx, float dy);

/* Shifts the mass by (dx, dy) world units, frozen or not, keeping its velocity. Returns 0. */
KM_API int32_t kmMassTranslate(kmMass mass, float dx, float dy);

/* Places the mass at (x, y) world units, at rest, frozen or not. Returns 0. */
KM_API int32_t kmMassPosition(kmMass mass, float x, float y);

/* Current x, world units. */
KM_API float kmMassGetPositionX(kmMass mass);

/* Current y, world units (y grows downwards). */
KM_API float kmMassGetPositionY(kmMass mass);

/* Writes the current position, world units. Returns 0. */
KM_API int32_t kmMassGetPosition(kmMass mass, float* x, float* y);

/* Current x, world units (same as kmMassGetPositionX). */
KM_API float kmMassGetX(kmMass mass);

/* Current y, world units (same as kmMassGetPositionY). */
KM_API float kmMassGetY(kmMass mass);

/* Sets the weight, unchecked; only the ratio of two masses' weights matters. Returns 0. */
KM_API int32_t kmMassSetMass(kmMass mass, float value);

/* The weight. */
KM_API float kmMassGetMass(kmMass mass);

/* Sets the collision radius in world units, unchecked. Returns 0. */
KM_API int32_t kmMassSetRadius(kmMass mass, float value);

/* The collision radius, world units. */
KM_API float kmMassGetRadius(kmMass mass);

/* Sets the friction, clamped to 0..1. Returns 0. */
KM_API int32_t kmMassSetFriction(kmMass mass, float value);

/* The friction, 0..1. */
KM_API float kmMassGetFriction(kmMass mass);

/* Stops the mass where it is and keeps it there (no step or contact moves it) until kmMassThaw.
 * Returns 0. */
KM_API int32_t kmMassFreeze(kmMass mass);

/* Lets a frozen mass move again, starting from rest. Returns 0. */
KM_API int32_t kmMassThaw(kmMass mass);

/* 1 when the mass is frozen, else 0. */
KM_API int32_t kmMassIsFrozen(kmMass mass);

/* Sets the velocity of a mass that is not frozen, world units per step. Returns 0. */
KM_API int32_t kmMassSetVelocity(kmMass mass, float vx, float vy);

/* Adds to the velocity of a mass that is not frozen, world units per step. Returns 0. */
KM_API int32_t kmMassAddVelocity(kmMass mass, float vx, float vy);

/* x velocity, world units per step. */
KM_API float kmMassGetVelocityX(kmMass mass);

/* y velocity, world units per step. */
KM_API float kmMassGetVelocityY(kmMass mass);

/* x velocity, world units per step (same as kmMassGetVelocityX). */
KM_API float kmMassGetVX(kmMass mass);

/* y velocity, world units per step (same as kmMassGetVelocityY). */
KM_API float kmMassGetVY(kmMass mass);

/* Speed, world units per step, 0 or more. */
KM_API float kmMassGetVelocity(kmMass mass);

/* The collision group; 0 touches nothing, masses of the same group pass through each other. */
KM_API int32_t kmMassGetColGroup(kmMass mass);

/* Sets the collision group; -1 takes a fresh automatic group (-2, -3, ...), 0 touches nothing.
 * Returns 0. */
KM_API int32_t kmMassSetColGroup(kmMass mass, int32_t group);

/* 1 while the mass takes part in the simulation (a switched-on constraint holds it), else 0. */
KM_API int32_t kmMassIsActive(kmMass mass);

/* The mass's index within its body, -1 when it belongs to none. */
KM_API int32_t kmMassGetIndex(kmMass mass);

/* The body the mass belongs to; none when it belongs to no body or the body was freed. */
KM_API kmAdvBody kmMassGetAdvBody(kmMass mass);

/* Draws the mass as an oval of its radius around its position, world coordinates. Returns 0. */
KM_API int32_t kmMassDraw(kmMass mass);

/* --- Constraint ------------------------------------------------------------------------------- */

/* Makes an inactive constraint named "Con" between two masses; restLength in world units, 0 or
 * less takes their current distance; stiffness (0..1 per relaxation) stored unchecked. */
KM_API kmConstraint kmConstraintCreate(kmMass first, kmMass second, float restLength, float stiffness);

/* Sets the name (free text). Returns 0. */
KM_API int32_t kmConstraintSetName(kmConstraint constraint, const char* text);

/* The name; "" when none was given. */
KM_API const char* kmConstraintGetName(kmConstraint constraint);

/* Switches the constraint and its masses on for the body, once; nothing when the body holds it
 * already. Returns 0. */
KM_API int32_t kmConstraintAssign(kmConstraint constraint, kmBody body);

/* Switches the constraint off for the body and drops it from the body's list; nothing when the
 * body does not hold it. Returns 0. */
KM_API int32_t kmConstraintFree(kmConstraint constraint, kmBody body);

/* The first mass; none when there is none. */
KM_API kmMass kmConstraintGetMass1(kmConstraint constraint);

/* The second mass; none when there is none. */
KM_API kmMass kmConstraintGetMass2(kmConstraint constraint);

/* Sets the rest length in world units; 0 or less takes the masses' current distance. Returns 0. */
KM_API int32_t kmConstraintSetRestLength(kmConstraint constraint, float length);

/* The rest length, world units. */
KM_API float kmConstraintGetRestLength(kmConstraint constraint);

/* Sets the stiffness, the part of the error removed per relaxation, clamped to 0..1. Returns 0. */
KM_API int32_t kmConstraintSetStiffness(kmConstraint constraint, float value);

/* The stiffness as stored (0..1 unless Create or a file gave another value). */
KM_API float kmConstraintGetStiffness(kmConstraint constraint);

/* Direction from the first mass to the second, degrees in -180..180; 0 without both masses. */
KM_API float kmConstraintGetAngle(kmConstraint constraint);

/* Current distance between the masses, world units; 0 without both masses. */
KM_API float kmConstraintGetLength(kmConstraint constraint);

/* Length divided by rest length: 1 at rest, above 1 stretched; 0 for a rest length of 0. */
KM_API float kmConstraintGetStress(kmConstraint constraint);

/* 1 while the constraint is switched on (takes part in the step), else 0. */
KM_API int32_t kmConstraintIsActive(kmConstraint constraint);

/* The constraint's index within its body, -1 when it belongs to none. */
KM_API int32_t kmConstraintGetIndex(kmConstraint constraint);

/* The body the constraint belongs to; none when it belongs to no body or the body was freed. */
KM_API kmAdvBody kmConstraintGetAdvBody(kmConstraint constraint);

/* Draws the line between the two masses in world coordinates, in the current colour. Returns 0. */
KM_API int32_t kmConstraintDraw(kmConstraint constraint);

/* --- Body: a TAdvBody is a TBody too ---------------------------------------------------------- */

/* Makes a plain body named "Body" that holds nothing; constraints are switched on for it with
 * kmConstraintAssign. */
KM_API kmBody kmBodyCreate(void);

/* Sets the name (free text). Returns 0. */
KM_API int32_t kmBodySetName(kmBody body, const char* text);

/* The name. */
KM_API const char* kmBodyGetName(kmBody body);

/* A new list of the constraints switched on for the body, in order of assignment (empty, not 0,
 * when there are none). */
KM_API kmList kmBodyGetConstraints(kmBody body);

/* Switches off every constraint the body holds and empties its list; for an AdvBody it is
 * kmAdvBodyFree, which also removes every element. Returns 0. */
KM_API int32_t kmBodyFree(kmBody body);

/* Switches off every constraint the body holds and empties its list, for an AdvBody too (its
 * elements stay). Returns 0. */
KM_API int32_t kmBodyClear(kmBody body);

/* --- AdvBody: whole body ---------------------------------------------------------------------- */

/* Makes an empty body named "Body" with indexed masses, constraints, rigs and images; it holds a
 * body number until kmAdvBodyFree. */
KM_API kmAdvBody kmAdvBodyCreate(void);

/* Reads a body file (.kmb) from a path or an embedded-file name; activate non-zero switches it
 * on. None when it cannot be opened or is not a sound body file. */
KM_API kmAdvBody kmAdvBodyLoad(const char* source, int32_t activate);

/* Writes the body file (".kmb" added to a name without extension) with its images inside, first
 * copying an existing file to name.bak; an embedded-file name (embedded::...) is refused and
 * writes nothing. Returns 0 whether or not it was written. */
KM_API int32_t kmAdvBodySave(kmAdvBody body, const char* destination);

/* Makes a new, switched-off body with copies of the masses, constraints and rigs under the same
 * indices, sharing the images; negative groups become fresh ones. */
KM_API kmAdvBody kmAdvBodyCopy(kmAdvBody body);

/* Closes the gaps in all four index sets (masses, constraints, rigs, images), keeping their
 * order. Returns 0. */
KM_API int32_t kmAdvBodyCleanIndex(kmAdvBody body);

/* Switches every constraint, and through them their masses, on for the body, once; a mass no
 * constraint holds stays off. Returns 0. */
KM_API int32_t kmAdvBodyActivate(kmAdvBody body);

/* Switches every constraint of the body off. Returns 0. */
KM_API int32_t kmAdvBodyDeActivate(kmAdvBody body);

/* Removes every rig, image, constraint and mass, switches the body off and gives its body number
 * back; a freed body stays freed. Returns 0. */
KM_API int32_t kmAdvBodyFree(kmAdvBody body);

/* Draws every rig in index order. Returns 0. */
KM_API int32_t kmAdvBodyDraw(kmAdvBody body);

/* Shifts every mass that is not frozen by (dx, dy) world units; the shift becomes velocity.
 * Returns 0. */
KM_API int32_t kmAdvBodyMove(kmAdvBody body, float dx, float dy);

/* Shifts every mass by (dx, dy) world units, frozen or not, keeping velocities. Returns 0. */
KM_API int32_t kmAdvBodyTranslate(kmAdvBody body, float dx, float dy);

/* Puts the first mass at (x, y) world units and the others at their offsets from it, all at
 * rest. Returns 0. */
KM_API int32_t kmAdvBodyPosition(kmAdvBody body, float x, float y);

/* Writes the position of the first mass, world units; without masses the outputs keep what they
 * held. Returns 0. */
KM_API int32_t kmAdvBodyGetPosition(kmAdvBody body, float* x, float* y);

/* x of the first mass, world units; 0 without masses. */
KM_API float kmAdvBodyGetX(kmAdvBody body);

/* y of the first mass, world units; 0 without masses. */
KM_API float kmAdvBodyGetY(kmAdvBody body);

/* Turns the body rigidly about its first mass so that kmAdvBodyGetRotation gives `degrees`;
 * every mass ends at rest. Returns 0. */
KM_API int32_t kmAdvBodyRotate(kmAdvBody body, float degrees);

/* Direction of the first constraint, degrees in -180..180; 0 without constraints. */
KM_API float kmAdvBodyGetRotation(kmAdvBody body);

/* Turns the body by `degrees` about its first mass as a move, so the turn carries on as
 * velocity. Returns 0. */
KM_API int32_t kmAdvBodySpin(kmAdvBody body, float degrees);

/* Turns the body by `degrees` about its first mass, keeping every mass's velocity. Returns 0. */
KM_API int32_t kmAdvBodyTurn(kmAdvBody body, float degrees);

/* Freezes every mass of the body. Returns 0. */
KM_API int32_t kmAdvBodyFreeze(kmAdvBody body);

/* Thaws every mass of the body; each starts from rest. Returns 0. */
KM_API int32_t kmAdvBodyThaw(kmAdvBody body);

/* The last step's events between a mass of this body and a mass of `other`, as a list; 0 when
 * there are none. */
KM_API kmList kmAdvBodyCollideAdvBody(kmAdvBody body, kmAdvBody other);

/* The last step's events between a mass of this body and the zone, as a list; 0 when there are
 * none. */
KM_API kmList kmAdvBodyCollideZone(kmAdvBody body, kmZone zone);

/* The last step's contacts of this body's masses with the world bounds, as a list; 0 when there
 * are none. */
KM_API kmList kmAdvBodyCollideBounds(kmAdvBody body);

/* --- AdvBody: masses by index ----------------------------------------------------------------- */

/* Adds a mass as kmMassCreate makes it (inactive) and returns its index. */
KM_API int32_t kmAdvBodyMassAdd(kmAdvBody body, float x, float y, float mass, float radius, float friction, int32_t colGroup);

/* Removes mass i with the rigs riding on it and the constraints using it (and their rigs).
 * Returns 0. */
KM_API int32_t kmAdvBodyMassRemove(kmAdvBody body, int32_t i);

/* The highest mass index handed out; -1 for a body that never had a mass. */
KM_API int32_t kmAdvBodyMassMaxIndex(kmAdvBody body);

/* Exchanges mass indices i and j, renumbering the masses there. Returns 0. */
KM_API int32_t kmAdvBodyMassSwapIndex(kmAdvBody body, int32_t i, int32_t j);

/* Closes the gaps between mass indices, keeping the order. Returns 0. */
KM_API int32_t kmAdvBodyMassCleanIndex(kmAdvBody body);

/* 1 when index i holds a mass, else 0 (never reported as misuse). */
KM_API int32_t kmAdvBodyMassExists(kmAdvBody body, int32_t i);

/* Mass i; none when index i holds no mass. */
KM_API kmMass kmAdvBodyMassGet(kmAdvBody body, int32_t i);

/* Sets the name of mass i. Returns 0. */
KM_API int32_t kmAdvBodyMassSetName(kmAdvBody body, int32_t i, const char* text);

/* The name of mass i; "" when index i holds no mass. */
KM_API const char* kmAdvBodyMassGetName(kmAdvBody body, int32_t i);

/* Shifts mass i, unless frozen, by (dx, dy) world units; the shift becomes velocity. Returns 0. */
KM_API int32_t kmAdvBodyMassMove(kmAdvBody body, int32_t i, float dx, float dy);

/* Shifts mass i by (dx, dy) world units, frozen or not, keeping its velocity. Returns 0. */
KM_API int32_t kmAdvBodyMassTranslate(kmAdvBody body, int32_t i, float dx, float dy);

/* Places mass i at (x, y) world units, at rest. Returns 0. */
KM_API int32_t kmAdvBodyMassPosition(kmAdvBody body, int32_t i, float x, float y);

/* x of mass i, world units; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetPositionX(kmAdvBody body, int32_t i);

/* y of mass i, world units; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetPositionY(kmAdvBody body, int32_t i);

/* Writes the position of mass i, world units; the outputs keep what they held when index i holds
 * no mass. Returns 0. */
KM_API int32_t kmAdvBodyMassGetPosition(kmAdvBody body, int32_t i, float* x, float* y);

/* x of mass i, world units; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetX(kmAdvBody body, int32_t i);

/* y of mass i, world units; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetY(kmAdvBody body, int32_t i);

/* Sets the weight of mass i, unchecked. Returns 0. */
KM_API int32_t kmAdvBodyMassSetMass(kmAdvBody body, int32_t i, float value);

/* The weight of mass i; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetMass(kmAdvBody body, int32_t i);

/* Sets the collision radius of mass i, world units. Returns 0. */
KM_API int32_t kmAdvBodyMassSetRadius(kmAdvBody body, int32_t i, float value);

/* The collision radius of mass i, world units; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetRadius(kmAdvBody body, int32_t i);

/* Sets the friction of mass i, clamped to 0..1. Returns 0. */
KM_API int32_t kmAdvBodyMassSetFriction(kmAdvBody body, int32_t i, float value);

/* The friction of mass i; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetFriction(kmAdvBody body, int32_t i);

/* Freezes mass i (see kmMassFreeze). Returns 0. */
KM_API int32_t kmAdvBodyMassFreeze(kmAdvBody body, int32_t i);

/* Thaws mass i, starting from rest. Returns 0. */
KM_API int32_t kmAdvBodyMassThaw(kmAdvBody body, int32_t i);

/* 1 when mass i is frozen; 0 otherwise and when index i holds no mass. */
KM_API int32_t kmAdvBodyMassIsFrozen(kmAdvBody body, int32_t i);

/* Sets the velocity of mass i, unless frozen, world units per step. Returns 0. */
KM_API int32_t kmAdvBodyMassSetVelocity(kmAdvBody body, int32_t i, float vx, float vy);

/* Adds to the velocity of mass i, unless frozen, world units per step. Returns 0. */
KM_API int32_t kmAdvBodyMassAddVelocity(kmAdvBody body, int32_t i, float vx, float vy);

/* x velocity of mass i, world units per step; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetVelocityX(kmAdvBody body, int32_t i);

/* y velocity of mass i, world units per step; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetVelocityY(kmAdvBody body, int32_t i);

/* x velocity of mass i, world units per step; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetVX(kmAdvBody body, int32_t i);

/* y velocity of mass i, world units per step; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetVY(kmAdvBody body, int32_t i);

/* Speed of mass i, world units per step; 0 when index i holds no mass. */
KM_API float kmAdvBodyMassGetVelocity(kmAdvBody body, int32_t i);

/* The collision group of mass i; 0 when index i holds no mass. */
KM_API int32_t kmAdvBodyMassGetColGroup(kmAdvBody body, int32_t i);

/* Sets the collision group of mass i; -1 takes a fresh group. Returns 0. */
KM_API int32_t kmAdvBodyMassSetColGroup(kmAdvBody body, int32_t i, int32_t group);

/* 1 when mass i takes part in the simulation; 0 otherwise and when index i holds no mass. */
KM_API int32_t kmAdvBodyMassIsActive(kmAdvBody body, int32_t i);

/* Draws mass i as an oval, world coordinates. Returns 0. */
KM_API int32_t kmAdvBodyMassDraw(kmAdvBody body, int32_t i);

/* Draws every mass in index order. Returns 0. */
KM_API int32_t kmAdvBodyMassDrawAll(kmAdvBody body);

/* --- AdvBody: constraints by index ------------------------------------------------------------ */

/* Joins every pair of masses (i < j) by a constraint at their current distance, stiffness 1.
 * Returns 0. */
KM_API int32_t kmAdvBodyConAddAll(kmAdvBody body);

/* Adds an inactive constraint between masses m1 and m2 and returns its index; restLength (world
 * units) 0 or less takes their distance; -1 when either index holds no mass or m1 == m2. */
KM_API int32_t kmAdvBodyConAdd(kmAdvBody body, int32_t m1, int32_t m2, float restLength, float stiffness);

/* Removes constraint i, switching it off for this body, and the rigs that use it. Returns 0. */
KM_API int32_t kmAdvBodyConRemove(kmAdvBody body, int32_t i);

/* The highest constraint index handed out; -1 for a body that never had a constraint. */
KM_API int32_t kmAdvBodyConMaxIndex(kmAdvBody body);

/* Exchanges constraint indices i and j, renumbering the constraints there. Returns 0. */
KM_API int32_t kmAdvBodyConSwapIndex(kmAdvBody body, int32_t i, int32_t j);

/* Closes the gaps between constraint indices, keeping the order. Returns 0. */
KM_API int32_t kmAdvBodyConCleanIndex(kmAdvBody body);

/* 1 when index i holds a constraint, else 0 (never reported as misuse). */
KM_API int32_t kmAdvBodyConExists(kmAdvBody body, int32_t i);

/* Constraint i; none when index i holds no constraint. */
KM_API kmConstraint kmAdvBodyConGet(kmAdvBody body, int32_t i);

/* Sets the name of constraint i. Returns 0. */
KM_API int32_t kmAdvBodyConSetName(kmAdvBody body, int32_t i, const char* text);

/* The name of constraint i; "" when index i holds no constraint. */
KM_API const char* kmAdvBodyConGetName(kmAdvBody body, int32_t i);

/* Switches constraint i and its masses on for this body, once. Returns 0. */
KM_API int32_t kmAdvBodyConAssign(kmAdvBody body, int32_t i);

/* Switches constraint i off for this body. Returns 0. */
KM_API int32_t kmAdvBodyConFree(kmAdvBody body, int32_t i);

/* The index of the first mass of constraint i (-1 when it has none); 0 when index i holds no
 * constraint. */
KM_API int32_t kmAdvBodyConGetMass1(kmAdvBody body, int32_t i);

/* The index of the second mass of constraint i (-1 when it has none); 0 when index i holds no
 * constraint. */
KM_API int32_t kmAdvBodyConGetMass2(kmAdvBody body, int32_t i);

/* Sets the rest length of constraint i, world units; 0 or less takes the current distance.
 * Returns 0. */
KM_API int32_t kmAdvBodyConSetRestLength(kmAdvBody body, int32_t i, float length);

/* The rest length of constraint i, world units; 0 when index i holds no constraint. */
KM_API float kmAdvBodyConGetRestLength(kmAdvBody body, int32_t i);

/* Sets the stiffness of constraint i, clamped to 0..1. Returns 0. */
KM_API int32_t kmAdvBodyConSetStiffness(kmAdvBody body, int32_t i, float value);

/* The stiffness of constraint i; 0 when index i holds no constraint. */
KM_API float kmAdvBodyConGetStiffness(kmAdvBody body, int32_t i);

/* Direction of constraint i, degrees in -180..180; 0 when index i holds no constraint. */
KM_API float kmAdvBodyConGetAngle(kmAdvBody body, int32_t i);

/* Current length of constraint i, world units; 0 when index i holds no constraint. */
KM_API float kmAdvBodyConGetLength(kmAdvBody body, int32_t i);

/* Length / rest length of constraint i; 0 when index i holds no constraint. */
KM_API float kmAdvBodyConGetStress(kmAdvBody body, int32_t i);

/* Draws constraint i as a line, world coordinates. Returns 0. */
KM_API int32_t kmAdvBodyConDraw(kmAdvBody body, int32_t i);

/* Draws every constraint in index order. Returns 0. */
KM_API int32_t kmAdvBodyConDrawAll(kmAdvBody body);

/* --- AdvBody: rigs by index ------------------------------------------------------------------- */

/* Adds a rig showing image index `image` on mass index `mass`, turned along constraint index
 * `con` (below 0 or empty: none) plus `angle` degrees; returns its index, -1 when the image or
 * mass index is empty. */
KM_API int32_t kmAdvBodyRigAdd(kmAdvBody body, int32_t image, int32_t mass, int32_t con, float angle);

/* Removes rig i; nothing else is touched. Returns 0. */
KM_API int32_t kmAdvBodyRigRemove(kmAdvBody body, int32_t i);

/* The highest rig index handed out; -1 for a body that never had a rig. */
KM_API int32_t kmAdvBodyRigMaxIndex(kmAdvBody body);

/* Exchanges rig indices i and j, renumbering the rigs there. Returns 0. */
KM_API int32_t kmAdvBodyRigSwapIndex(kmAdvBody body, int32_t i, int32_t j);

/* Closes the gaps between rig indices, keeping the order. Returns 0. */
KM_API int32_t kmAdvBodyRigCleanIndex(kmAdvBody body);

/* 1 when index i holds a rig, else 0 (never reported as misuse). */
KM_API int32_t kmAdvBodyRigExists(kmAdvBody body, int32_t i);

/* Rig i; none when index i holds no rig. */
KM_API kmRig kmAdvBodyRigGet(kmAdvBody body, int32_t i);

/* Sets the name of rig i. Returns 0. */
KM_API int32_t kmAdvBodyRigSetName(kmAdvBody body, int32_t i, const char* text);

/* The name of rig i; "" when index i holds no rig. */
KM_API const char* kmAdvBodyRigGetName(kmAdvBody body, int32_t i);

/* Makes rig i show the body's image at index `image`; nothing when that index is empty. Returns
 * 0. */
KM_API int32_t kmAdvBodyRigSetImage(kmAdvBody body, int32_t i, int32_t image);

/* The lowest image index holding the picture of rig i, -1 when the picture is not in this body;
 * 0 when index i holds no rig. */
KM_API int32_t kmAdvBodyRigGetImage(kmAdvBody body, int32_t i);

/* Makes rig i ride on the body's mass at index `mass`; nothing when that index is empty. Returns
 * 0. */
KM_API int32_t kmAdvBodyRigSetMass(kmAdvBody body, int32_t i, int32_t mass);

/* The index of the mass of rig i, -1 when it has none; 0 when index i holds no rig. */
KM_API int32_t kmAdvBodyRigGetMass(kmAdvBody body, int32_t i);

/* Makes rig i turn along the constraint at index `con`; below 0 or an empty index: none. Returns
 * 0. */
KM_API int32_t kmAdvBodyRigSetConstraint(kmAdvBody body, int32_t i, int32_t con);

/* The index of the constraint of rig i, -1 when it has none; 0 when index i holds no rig. */
KM_API int32_t kmAdvBodyRigGetConstraint(kmAdvBody body, int32_t i);

/* Sets the angle of rig i, degrees. Returns 0. */
KM_API int32_t kmAdvBodyRigSetAngle(kmAdvBody body, int32_t i, float degrees);

/* The angle of rig i, degrees; 0 when index i holds no rig. */
KM_API float kmAdvBodyRigGetAngle(kmAdvBody body, int32_t i);

/* Sets the drawing scale factors of rig i, unchecked. Returns 0. */
KM_API int32_t kmAdvBodyRigSetScale(kmAdvBody body, int32_t i, float x, float y);

/* Writes the drawing scale factors of rig i; the outputs keep what they held when index i holds
 * no rig. Returns 0. */
KM_API int32_t kmAdvBodyRigGetScale(kmAdvBody body, int32_t i, float* x, float* y);

/* Sets the colour of rig i, components 0..255 (clamped). Returns 0. */
KM_API int32_t kmAdvBodyRigSetColor(kmAdvBody body, int32_t i, int32_t r, int32_t g, int32_t b);

/* Writes the colour of rig i, components 0..255; the outputs keep what they held when index i
 * holds no rig. Returns 0. */
KM_API int32_t kmAdvBodyRigGetColor(kmAdvBody body, int32_t i, int32_t* r, int32_t* g, int32_t* b);

/* Sets the opacity of rig i, clamped to 0..1. Returns 0. */
KM_API int32_t kmAdvBodyRigSetAlpha(kmAdvBody body, int32_t i, float value);

/* The opacity of rig i, 0..1; 0 when index i holds no rig. */
KM_API float kmAdvBodyRigGetAlpha(kmAdvBody body, int32_t i);

/* Sets the blend mode of rig i (KM_BLEND_MASK ...), unchecked. Returns 0. */
KM_API int32_t kmAdvBodyRigSetBlend(kmAdvBody body, int32_t i, int32_t mode);

/* The blend mode of rig i; 0 when index i holds no rig. */
KM_API int32_t kmAdvBodyRigGetBlend(kmAdvBody body, int32_t i);

/* Draws rig i. Returns 0. */
KM_API int32_t kmAdvBodyRigDraw(kmAdvBody body, int32_t i);

/* --- AdvBody: images by index ----------------------------------------------------------------- */

/* Loads a PNG from a path or embedded-file name into the body and returns its index; -1 when it
 * cannot be loaded. */
KM_API int32_t kmAdvBodyImageAdd(kmAdvBody body, const char* source);

/* Removes image i and every rig that shows it. Returns 0. */
KM_API int32_t kmAdvBodyImageRemove(kmAdvBody body, int32_t i);

/* The highest image index handed out; -1 for a body that never had an image. */
KM_API int32_t kmAdvBodyImageMaxIndex(kmAdvBody body);

/* Exchanges image indices i and j. Returns 0. */
KM_API int32_t kmAdvBodyImageSwapIndex(kmAdvBody body, int32_t i, int32_t j);

/* Puts a PNG loaded from a path or embedded-file name at index i, handing it to every rig that
 * showed the old image; 1 when done, 0 (nothing changed) when i is out of range or the PNG
 * cannot be loaded. */
KM_API int32_t kmAdvBodyImageReplace(kmAdvBody body, int32_t i, const char* source);

/* Closes the gaps between image indices, keeping the order. Returns 0. */
KM_API int32_t kmAdvBodyImageCleanIndex(kmAdvBody body);

/* 1 when index i holds an image, else 0 (never reported as misuse). */
KM_API int32_t kmAdvBodyImageExists(kmAdvBody body, int32_t i);

/* Image i; none when index i holds no image. */
KM_API kmImage kmAdvBodyImageGet(kmAdvBody body, int32_t i);

/* --- Rig -------------------------------------------------------------------------------------- */

/* Makes a rig named "Rig" showing the image (0: none, draws nothing) on the mass (0: none, draws
 * nothing), turned along the constraint (0: none) plus `angle` degrees; scale, colour and alpha
 * 1, blend 1. */
KM_API kmRig kmRigCreate(kmImage image, kmMass mass, kmConstraint constraint, float angle);

/* Sets the name (free text). Returns 0. */
KM_API int32_t kmRigSetName(kmRig rig, const char* text);

/* The name; "" when none was given. */
KM_API const char* kmRigGetName(kmRig rig);

/* Sets the picture; 0 for none, which draws nothing. Returns 0. */
KM_API int32_t kmRigSetImage(kmRig rig, kmImage picture);

/* The picture; none when it has none. */
KM_API kmImage kmRigGetImage(kmRig rig);

/* Sets the mass the rig rides on; 0 for none, which draws nothing. Returns 0. */
KM_API int32_t kmRigSetMass(kmRig rig, kmMass mass);

/* The mass the rig rides on; none when it has none. */
KM_API kmMass kmRigGetMass(kmRig rig);

/* Sets the constraint the rig turns along; 0 for none, then it turns by its angle alone. Returns
 * 0. */
KM_API int32_t kmRigSetConstraint(kmRig rig, kmConstraint constraint);

/* The constraint the rig turns along; none when it has none. */
KM_API kmConstraint kmRigGetConstraint(kmRig rig);

/* Sets the angle in degrees, added to the constraint's direction. Returns 0. */
KM_API int32_t kmRigSetAngle(kmRig rig, float degrees);

/* The angle, degrees. */
KM_API float kmRigGetAngle(kmRig rig);

/* Sets the drawing scale factors, unchecked. Returns 0. */
KM_API int32_t kmRigSetScale(kmRig rig, float x, float y);

/* Writes the drawing scale factors. Returns 0. */
KM_API int32_t kmRigGetScale(kmRig rig, float* x, float* y);

/* Sets the colour, components 0..255 (clamped). Returns 0. */
KM_API int32_t kmRigSetColor(kmRig rig, int32_t r, int32_t g, int32_t b);

/* Writes the colour, components 0..255. Returns 0. */
KM_API int32_t kmRigGetColor(kmRig rig, int32_t* r, int32_t* g, int32_t* b);

/* Sets the opacity, clamped to 0..1. Returns 0. */
KM_API int32_t kmRigSetAlpha(kmRig rig, float value);

/* The opacity, 0..1. */
KM_API float kmRigGetAlpha(kmRig rig);

/* Sets the blend mode (KM_BLEND_MASK ...), unchecked. Returns 0. */
KM_API int32_t kmRigSetBlend(kmRig rig, int32_t mode);

/* The blend mode as stored. */
KM_API int32_t kmRigGetBlend(kmRig rig);

/* The rig's index within its body, -1 when it belongs to none. */
KM_API int32_t kmRigGetIndex(kmRig rig);

/* The body the rig belongs to; none when it belongs to no body. */
KM_API kmAdvBody kmRigGetAdvBody(kmRig rig);

/* Draws the image with its handle on the mass, turned and tinted as set; nothing without image
 * or mass. Returns 0. */
KM_API int32_t kmRigDraw(kmRig rig);

/* --- Zone ------------------------------------------------------------------------------------- */

/* Makes an active zone named "Zone" from local vertex pairs (x0, y0, x1, y1, ...;
 * coordinatesCount floats) of style KM_LINE ...; friction clamped to 0..1, colGroup -1 takes a
 * fresh group, quadtree built to qtLevel. None when the count is odd or below 4. */
KM_API kmZone kmZoneCreate(const float* coordinates, int32_t coordinatesCount, int32_t style, float friction, int32_t colGroup, int32_t qtLevel);

/* Reads a zone file (.kzn) from a path or embedded-file name, with its separate image when there
 * is one, and activates the zone; none when it cannot be opened or is not a sound zone file. */
KM_API kmZone kmZoneLoad(const char* source);

/* Writes a zone file (".kzn" added to a path without extension); backup non-zero first copies an
 * existing file to path.bak; embedImage non-zero puts the image inside; an embedded-file name
 * (embedded::...) is refused and writes nothing. Returns 0 whether or not it was written. */
KM_API int32_t kmZoneSave(kmZone zone, const char* target, int32_t backup, int32_t embedImage);

/* Makes an active zone with the same settings, vertices, group and response, sharing the
 * quadtree and image. */
KM_API kmZone kmZoneCopy(kmZone zone);

/* Switches the zone into the simulation when it is off. Returns 0. */
KM_API int32_t kmZoneActivate(kmZone zone);

/* Switches the zone out of the simulation; it stays usable. Returns 0. */
KM_API int32_t kmZoneDeActivate(kmZone zone);

/* The same as kmZoneDeActivate. Returns 0. */
KM_API int32_t kmZoneFree(kmZone zone);

/* Sets the name (free text; line breaks are saved as spaces). Returns 0. */
KM_API int32_t kmZoneSetName(kmZone zone, const char* text);

/* The name. */
KM_API const char* kmZoneGetName(kmZone zone);

/* Sets the friction, clamped to 0..1. Returns 0. */
KM_API int32_t kmZoneSetFriction(kmZone zone, float value);

/* The friction, 0..1 (a loaded zone keeps the value its file held). */
KM_API float kmZoneGetFriction(kmZone zone);

/* Sets the style (KM_LINE, KM_LOOP, KM_FILL, KM_HOLE), unchecked; the quadtree keeps the old
 * style until kmZoneCalcQuadTree rebuilds it. Returns 0. */
KM_API int32_t kmZoneSetStyle(kmZone zone, int32_t value);

/* The style as stored (KM_LINE ...). */
KM_API int32_t kmZoneGetStyle(kmZone zone);

/* Places the zone's origin at (x, y) world units. Returns 0. */
KM_API int32_t kmZonePosition(kmZone zone, float x, float y);

/* Shifts the zone by (dx, dy) world units. Returns 0. */
KM_API int32_t kmZoneMove(kmZone zone, float dx, float dy);

/* Position x, world units (same as kmZoneGetX). */
KM_API float kmZoneGetPositionX(kmZone zone);

/* Position y, world units (same as kmZoneGetY). */
KM_API float kmZoneGetPositionY(kmZone zone);

/* Position x, world units. */
KM_API float kmZoneGetX(kmZone zone);

/* Position y, world units. */
KM_API float kmZoneGetY(kmZone zone);

/* Sets the rotation in degrees about the zone's origin and rebuilds its quadtree. Returns 0. */
KM_API int32_t kmZoneRotate(kmZone zone, float degrees);

/* Adds `degrees` to the rotation, then as kmZoneRotate. Returns 0. */
KM_API int32_t kmZoneTurn(kmZone zone, float degrees);

/* The rotation, degrees. */
KM_API float kmZoneGetRotation(kmZone zone);

/* Sets the scale of the local coordinates and rebuilds the quadtree. Returns 0. */
KM_API int32_t kmZoneSetScale(kmZone zone, float x, float y);

/* Writes the scale factors. Returns 0. */
KM_API int32_t kmZoneGetScale(kmZone zone, float* x, float* y);

/* Sets the colour, components 0..255 (clamped). Returns 0. */
KM_API int32_t kmZoneSetColor(kmZone zone, int32_t r, int32_t g, int32_t b);

/* Writes the colour, components 0..255. Returns 0. */
KM_API int32_t kmZoneGetColor(kmZone zone, int32_t* r, int32_t* g, int32_t* b);

/* Sets the opacity factor, unclamped. Returns 0. */
KM_API int32_t kmZoneSetAlpha(kmZone zone, float value);

/* The opacity factor. */
KM_API float kmZoneGetAlpha(kmZone zone);

/* Sets the blend mode (KM_BLEND_MASK ...), unchecked. Returns 0. */
KM_API int32_t kmZoneSetBlend(kmZone zone, int32_t mode);

/* The blend mode as stored. */
KM_API int32_t kmZoneGetBlend(kmZone zone);

/* The number of vertices. */
KM_API int32_t kmZoneVertCount(kmZone zone);

/* Appends the vertex (x, y), local coordinates. Returns 0. */
KM_API int32_t kmZoneVertAddLast(kmZone zone, float x, float y);

/* Inserts the vertex (x, y), local coordinates, before vertex 0. Returns 0. */
KM_API int32_t kmZoneVertAddFirst(kmZone zone, float x, float y);

/* Inserts the vertex (x, y), local coordinates, as vertex i (0..count); out of range changes
 * nothing. Returns 0. */
KM_API int32_t kmZoneVertInsert(kmZone zone, int32_t i, float x, float y);

/* Removes the last vertex, unless only two are left. Returns 0. */
KM_API int32_t kmZoneVertRemoveLast(kmZone zone);

/* Removes vertex 0, unless only two are left. Returns 0. */
KM_API int32_t kmZoneVertRemoveFirst(kmZone zone);

/* Removes vertex i (0..count - 1), unless only two are left; later vertices move down. Returns
 * 0. */
KM_API int32_t kmZoneVertRemove(kmZone zone, int32_t i);

/* Moves vertex i to (x, y), local coordinates; out of range changes nothing. Returns 0. */
KM_API int32_t kmZoneVertPosition(kmZone zone, int32_t i, float x, float y);

/* Writes the local coordinates of vertex i; out of range the outputs keep what they held.
 * Returns 0. */
KM_API int32_t kmZoneVertGetPosition(kmZone zone, int32_t i, float* x, float* y);

/* Local x of vertex i; 0 for an index out of range. */
KM_API float kmZoneVertGetX(kmZone zone, int32_t i);

/* Local y of vertex i; 0 for an index out of range. */
KM_API float kmZoneVertGetY(kmZone zone, int32_t i);

/* Rebuilds the quadtree that filters collisions to `level` (1 or less: one cell; built at most
 * 16 deep). Returns 0. */
KM_API int32_t kmZoneCalcQuadTree(kmZone zone, int32_t level);

/* The level last given to the quadtree. */
KM_API int32_t kmZoneGetQTLevel(kmZone zone);

/* Writes up to `capacity` floats of the vertices after scale and rotation (x0, y0, ...; relative
 * to the position) to `out`; returns how many floats there are. */
KM_API int32_t kmZoneGetArea(kmZone zone, float* out, int32_t capacity);

/* Sets the collision group; -1 takes a fresh group, 0 collides with nothing, masses of the same
 * group pass through. Returns 0. */
KM_API int32_t kmZoneSetColGroup(kmZone zone, int32_t group);

/* The collision group; 0 collides with nothing. */
KM_API int32_t kmZoneGetColGroup(kmZone zone);

/* Sets the image drawn in place of the outline; 0 for none. Returns 0. */
KM_API int32_t kmZoneImageSet(kmZone zone, kmImage image);

/* The image drawn in place of the outline; none when it has none. */
KM_API kmImage kmZoneImageGet(kmZone zone);

/* Sets the image's scale, on top of the zone's. Returns 0. */
KM_API int32_t kmZoneImageSetScale(kmZone zone, float x, float y);

/* Writes the image's scale. Returns 0. */
KM_API int32_t kmZoneImageGetScale(kmZone zone, float* x, float* y);

/* Draws the outline (KM_LINE, KM_LOOP, KM_HOLE), the filled polygon (KM_FILL) or, when it has
 * one, the image, in world coordinates. Returns 0. */
KM_API int32_t kmZoneDraw(kmZone zone);

/* Draws the quadtree's leaves, filled. Returns 0. */
KM_API int32_t kmZoneDrawQuadTree(kmZone zone);

/* Sets the function that answers the zone's collisions with the context it is to be given (see
 * kmZoneResponse); 0 restores the standard push-out with friction. Returns 0. */
KM_API int32_t kmZoneOverrideCollision(kmZone zone, kmZoneResponse response, void* responseContext);

/* --- ColEvent: the queue (class functions), then one event ------------------------------------ */

/* Makes an event of the mass with a partner (a mass, a zone, the world or 0) at (x, y) world
 * units with a force (overlap depth, world units); its kind follows the partner, 0 gives
 * KM_MASS_CUSTOM. Records nothing. */
KM_API kmColEvent kmColEventCreate(kmMass mass, kmHandle partner, float x, float y, float force);

/* Sets how kmColEventEmit records events (KM_MODE_DISCARD, KM_MODE_UPDATE, KM_MODE_REPLACE;
 * other values act as UPDATE). Returns 0. */
KM_API int32_t kmColEventSetMode(int32_t mode);

/* Offers the event to the collision hooks and records what they pass on, unless the mode is
 * KM_MODE_DISCARD. Returns 0. */
KM_API int32_t kmColEventEmit(kmColEvent event);

/* Records the event without the hooks; a pair recorded before takes its point and, by mode, has
 * the force replaced (KM_MODE_REPLACE) or added; KM_MODE_DISCARD records nothing. Returns 0. */
KM_API int32_t kmColEventPost(kmColEvent event, int32_t mode);

/* Takes the first queued event and makes it the current one; none (and no current event) when
 * the queue is empty. */
KM_API kmColEvent kmColEventPoll(void);

/* The first queued event without taking it; none when the queue is empty. */
KM_API kmColEvent kmColEventPeek(void);

/* The record of the pair (a, b) since the last flush, polled or not, in either order; b 0 stands
 * for the world (bounds contacts). None when there is none. */
KM_API kmColEvent kmColEventSeek(kmHandle a, kmHandle b);

/* Empties the queue and the records; the current event becomes none. Each step does it before
 * its contacts. Returns 0. */
KM_API int32_t kmColEventFlush(void);

/* The event last taken by kmColEventPoll; none when there is none. */
KM_API kmColEvent kmColEventGetCurrent(void);

/* The kind of contact: KM_MASS_MASS, KM_MASS_ZONE, KM_MASS_BOUNDS or KM_MASS_CUSTOM. */
KM_API int32_t kmColEventGetID(kmColEvent event);

/* The mass that made contact; none when there is none. */
KM_API kmMass kmColEventGetMass1(kmColEvent event);

/* The partner when it is a mass; none otherwise. */
KM_API kmMass kmColEventGetMass2(kmColEvent event);

/* The partner when it is a zone; none otherwise. */
KM_API kmZone kmColEventGetZone(kmColEvent event);

/* x of the contact point, world units. */
KM_API float kmColEventGetX(kmColEvent event);

/* y of the contact point, world units. */
KM_API float kmColEventGetY(kmColEvent event);

/* The contact's strength: overlap depth in world units, added up (or replaced) over the step's
 * contacts of the pair. */
KM_API float kmColEventGetForce(kmColEvent event);

/* --- World: the same functions as the Physics ones of the same operation ---------------------- */

/* kmPhysicsCreate under a shorter name. */
KM_API kmWorld kmWorldCreate(float width, float height, float gravityY, float gravityX, int32_t iterations);

/* kmPhysicsUpdate under a shorter name: one simulation step. */
KM_API int32_t kmWorldUpdate(void);

/* kmPhysicsFree under a shorter name. */
KM_API int32_t kmWorldFree(void);

/* kmPhysicsSetGravity under a shorter name (world units per step^2, x then y). */
KM_API int32_t kmWorldSetGravity(float x, float y);

/* kmPhysicsSetIterations under a shorter name. */
KM_API int32_t kmWorldSetIterations(int32_t n);

/* kmPhysicsSetBounds under a shorter name (two opposite corners, world units). */
KM_API int32_t kmWorldSetBounds(float x1, float y1, float x2, float y2);

/* kmPhysicsSetFriction under a shorter name. */
KM_API int32_t kmWorldSetFriction(float f);

/* kmPhysicsUseShiftedGrid under a shorter name. */
KM_API int32_t kmWorldUseShiftedGrid(int32_t flag);

/* kmPhysicsSetGridSize under a shorter name (8..128 cells per axis). */
KM_API int32_t kmWorldSetGridSize(int32_t n);

/* --- Physics: queries on the current world, class functions (docs/queries.md) ----------------- */

/* Finds the active masses whose disc, and the active zones whose shape, come within radius (0 or
 * more) world units of (x, y): a LINE or LOOP by an edge, a FILL by an edge or its inside, a
 * HOLE by an edge or its outside; touching counts. A group other than 0 finds only what a mass
 * of that group would touch. Writes two new lists in slot order to *foundMasses and *foundZones
 * (0 for an empty one; a 0 pointer: not wanted). Returns how many objects it found, 0 without a
 * world, -1 (KM_ERROR_CHECK) for a coordinate that is not finite or a negative radius. */
KM_API int32_t kmPhysicsQueryPoint(float x, float y, float radius, int32_t group, kmList* foundMasses, kmList* foundZones);

/* Finds the active masses whose disc, and the active zones whose edges or solid part (a FILL's
 * inside, a HOLE's outside), meet the box with corner (x, y) and size width x height (each 0 or
 * more) world units; touching counts. Groups, lists and result as for kmPhysicsQueryPoint; -1
 * (KM_ERROR_CHECK) for a coordinate that is not finite or a negative size. */
KM_API int32_t kmPhysicsQueryBox(float x, float y, float width, float height, int32_t group, kmList* foundMasses, kmList* foundZones);

/* The first object the ray from (x1, y1) to (x2, y2) meets, a mass's disc or an edge of a zone
 * of any style, among those a mass of the group would touch (group 0: all): returns 1 and writes
 * *hit (its mass or zone a new handle to release), 0 when it meets nothing (hit untouched) or
 * without a world, -1 (KM_ERROR_CHECK) for an end that is not finite. */
KM_API int32_t kmPhysicsRayCast(float x1, float y1, float x2, float y2, int32_t group, kmRayHit* hit);

/* Every object the ray from (x1, y1) to (x2, y2) meets, once each at its first point, by
 * fraction (then masses before zones, then slot), as kmPhysicsRayCast sees them: writes up to
 * hitsCapacity of them to hits (new handles, to release) and returns how many there are; a 0
 * array with capacity 0 asks the count; -1 (KM_ERROR_CHECK) for an end that is not finite. */
KM_API int32_t kmPhysicsRayCastAll(float x1, float y1, float x2, float y2, int32_t group, kmRayHit* hits, int32_t hitsCapacity);

/* --- end of the generated functions --- */
/* clang-format on */

/* --- handles and lists ------------------------------------------------------------------------- */

/* Releases a handle; its object lives on while anything else holds it. 0 does nothing. */
KM_API int32_t kmRelease(kmHandle handle);
/* A new handle to the object of `handle`, to be released on its own. */
KM_API kmHandle kmRetain(kmHandle handle);
/* 1 when both handles name the same object (two handles of one object are different numbers). */
KM_API int32_t kmSame(kmHandle a, kmHandle b);
/* A number that stays the same for an object while it lives, whichever handle names it. */
KM_API uint64_t kmIdentity(kmHandle handle);
/* How many handles are live: every one given out and not yet released. */
KM_API int32_t kmHandleCount(void);

/* Number of entries of a list; 0 for the 0 handle of a query that found nothing. */
KM_API int32_t kmListCount(kmList list);
/* A new handle to entry i (0 .. count - 1) of a list. */
KM_API kmHandle kmListGet(kmList list, int32_t i);

/* The world's active masses, constraints or zones, or its bodies (every body made and not yet
 * freed), in a new list (empty when there are none), in the order of their slots in the world:
 * the order of activation (of making, for bodies), with the places of ones let go used again. */
KM_API kmList kmWorldGetMasses(void);
KM_API kmList kmWorldGetConstraints(void);
KM_API kmList kmWorldGetZones(void);
KM_API kmList kmWorldGetBodies(void);

/* --- how the step runs ---------------------------------------------------------------------------- */

/* 0 (after create): every step of the current world keeps the order of its work, so that its
 * results are the same bit for bit however it runs. Non-zero: a step may relax constraints and
 * meet contacts in another order, side by side on several threads, which gives other (equally
 * valid) results, the same for any thread count; a step that cannot be reordered keeps its order
 * and kmWorldStepFallback says why. Returns 0; nothing without a world. */
KM_API int32_t kmWorldUseReorderedStep(int32_t flag);
/* Threads a reordered step of the current world runs on, the calling one among them: 1 after
 * create, clamped to 1..64. Returns 0; nothing without a world. */
KM_API int32_t kmWorldSetThreadCount(int32_t n);
/* Threads a reordered step runs on; 1 without a world. */
KM_API int32_t kmWorldGetThreadCount(void);
/* Why the last step kept the order of its work although reordering was allowed, in words (it
 * names what stopped it, such as a registered collision hook); "" when the step was reordered,
 * when reordering was not allowed, and before a world's first step. Never 0; the text stays valid
 * until the next step. */
KM_API const char* kmWorldStepFallback(void);

/* --- snapshots ------------------------------------------------------------------------------------ */

/* The current world's state between steps (every active mass's positions, the grid's lists, the
 * pending collision events, the world's settings) as a new snapshot handle; 0 without a world or
 * inside a step. About 16 bytes per mass, plus 28 per pending event. */
KM_API kmSnapshot kmWorldSnapshot(void);
/* Puts the snapshot's state back into the current world, so that the next steps give the same
 * bits as the steps after it was taken gave. Returns 0, or -1 when refused, changing nothing:
 * without a world, inside a step, or when masses, constraints or zones were added, removed or
 * joined otherwise since (kmWorldRestoreRefusal says which). A missing or wrong handle is misuse:
 * 0 and an error, as everywhere. */
KM_API int32_t kmWorldRestore(kmSnapshot snapshot);
/* Why kmWorldRestore would refuse the snapshot, in words; "" when it would restore it. Valid until
 * the handle is released or asked again. */
KM_API const char* kmWorldRestoreRefusal(kmSnapshot snapshot);
/* Active masses the snapshot holds. */
KM_API int32_t kmSnapshotMassCount(kmSnapshot snapshot);
/* Writes the snapshot file (".kms" added to a name without extension); the old file stays until
 * the new one is complete. Returns 0, or -1 when nothing was written (an event of the snapshot
 * names an object outside the world, which a file cannot name). */
KM_API int32_t kmSnapshotSave(kmSnapshot snapshot, const char* path);
/* Reads a snapshot file into a new handle; 0 when it cannot be read or is not such a file. */
KM_API kmSnapshot kmSnapshotLoad(const char* path);
/* The snapshot in the file layout, into buffer when capacity (bytes) is enough; returns the size
 * it needs (call with 0 and a null buffer to ask), or -1 when it cannot be written. */
KM_API int32_t kmSnapshotToBytes(kmSnapshot snapshot, uint8_t* buffer, int32_t capacity);
/* A snapshot from bytes in the file layout; 0 when they are not one. */
KM_API kmSnapshot kmSnapshotFromBytes(const uint8_t* bytes, int32_t size);

/* --- zone responses ------------------------------------------------------------------------------ */

/* 1 while a zone the program can still reach (a zone of the world, or one a handle, a list or an
 * event leads to) calls the response with that context, else 0; a binding that keeps something
 * alive for each context can let go of it at 0. */
KM_API int32_t kmZoneResponseInUse(kmZoneResponse response, void* context);

/* --- user data ---------------------------------------------------------------------------------- */

/* Keeps a pointer of the program's own with the object (not with the handle: every handle of the
 * object gives it back); 0 forgets it. The library never reads it, and forgets it when the
 * object is gone. Returns 0. */
KM_API int32_t kmSetUserData(kmHandle object, void* data);
/* The pointer kept with the object, or 0 when there is none. */
KM_API void* kmGetUserData(kmHandle object);

/* --- collision hooks ------------------------------------------------------------------------------ */

/* Called during the step with every contact, before it is recorded: the event is lent for the
 * call (kmRetain it to keep it) and the context is the one given to kmAddCollisionHook. Return 1
 * to let the event go on to the next hook and the records, 0 to drop it. The hook may call the
 * library, as a step's hooks may; while any hook is registered the step checks everything after
 * every contact and keeps its order (kmWorldStepFallback names the hook). A hook that only reads
 * the contacts is better added with kmAddRecordHook. */
typedef int32_t (*kmCollisionHook)(kmColEvent event, void* context);

/* Registers a collision hook; higher priorities run first, equal ones in order of adding, and
 * once one drops an event the hooks after it do not see it. The same function may be added with
 * different contexts. Returns 0. */
KM_API int32_t kmAddCollisionHook(kmCollisionHook hook, void* context, int32_t priority);

/* Removes the registrations of the function with that context; returns how many there were. */
KM_API int32_t kmRemoveCollisionHook(kmCollisionHook hook, void* context);

/* Registers a hook that reads each step's records after the step: when a step is over, the
 * function is called once per record, in queue order, with the record's event lent for the call
 * (the one kmColEventPoll would give) and the context given here. What it returns is ignored.
 * It may call the library as code after kmWorldUpdate may; what it changes acts from the next
 * step on, and the step keeps its speed (it runs no code of the program). In KM_MODE_DISCARD the
 * records are read and then dropped. Priorities as for kmAddCollisionHook. Returns 0. */
KM_API int32_t kmAddRecordHook(kmCollisionHook hook, void* context, int32_t priority);

/* Removes the record hook registrations of the function with that context; returns how many
 * there were. */
KM_API int32_t kmRemoveRecordHook(kmCollisionHook hook, void* context);

/* --- bulk reads --------------------------------------------------------------------------------- */

/* One record of the last step, as kmWorldGetEvents copies it: the kind (KM_MASS_MASS, ...), the
 * contact point and force, and the mass and its partner as kmIdentity numbers (0 for none), so
 * that no handle has to be released. */
typedef struct kmEventRecord {
    int32_t kind;
    float x, y, force;
    uint64_t mass, partner;
} kmEventRecord;

/* Copies up to `capacity` records of the last step (all of them, polled or not, in order of first
 * contact) to `out`; returns how many there are. A null `out` with capacity 0 asks the count. */
KM_API int32_t kmWorldGetEvents(kmEventRecord* out, int32_t capacity);

/* Writes the positions of the body's masses by index, x and y for each, into `xy` and the old
 * positions into `oldXy` (either may be 0), for up to `capacity` indices; an empty index gets NaN.
 * Returns the number of indices (MassMaxIndex + 1). */
KM_API int32_t kmAdvBodyGetPositions(kmAdvBody body, float* xy, float* oldXy, int32_t capacity);

/* --- the pointer and the iterations in use ------------------------------------------------------ */

/* Tells the library where the pointer is, in pixels of the drawing context (x from the left, y
 * from the top), as a host program does on every pointer move; kmPhysicsMouseX and
 * kmPhysicsMouseY give that point in world units through the view. The library keeps one pointer,
 * with or without a world (screen 0, 0 until it is first told). Returns 0. */
KM_API int32_t kmPhysicsSetMouse(float screenX, float screenY);
/* The relaxation iterations a step of the current world runs: the count it was given, at most
 * 1000; 0 when it was given 0 or less, and without a world. */
KM_API int32_t kmWorldGetIterations(void);

/* --- swept zones -------------------------------------------------------------------------------- */

/* Non-zero: every step of the current world sweeps every mass against the zones: the path of its
 * centre through the step, from where it was before the step to where it is, is followed, and the
 * first zone edge it crosses from the side the zone keeps masses on (either side of a LINE or
 * LOOP, the outside of a FILL, the inside of a HOLE) is a contact: the mass goes back to that
 * side, at its radius from the edge, through the zone's response, and a KM_MASS_ZONE event is
 * recorded at the crossing point. So no speed takes a mass through a zone. 0 (after create): only
 * the masses whose own flag is set (kmMassSetSwept) are swept, and every result is that of a world
 * without the setting. Returns 0; nothing without a world. */
KM_API int32_t kmWorldSetSweptZones(int32_t flag);
/* 1 when the current world sweeps every mass against the zones, else 0 (also without a world). */
KM_API int32_t kmWorldGetSweptZones(void);
/* Non-zero: the mass is swept against the zones in every step whatever the world's setting; 0
 * (the start): only when the world sweeps every mass. Copied with the mass, not kept in body
 * files. Returns 0. */
KM_API int32_t kmMassSetSwept(kmMass mass, int32_t flag);
/* 1 when the mass's own flag asks for it to be swept, else 0. */
KM_API int32_t kmMassGetSwept(kmMass mass);

/* --- version, misuse and the function table --------------------------------------------------- */

/* The version of the loaded library, major * 10000 + minor * 100 + patch (KINEMO_C_VERSION for
 * the header a program was built with). */
KM_API int32_t kmGetVersion(void);

/* What kmLastErrorCode says about the calling thread's last call. */
typedef enum kmError {
    KM_OK = 0,                   /* nothing was wrong */
    KM_ERROR_MISSING_HANDLE = 1, /* a 0 handle where the function needs an object */
    KM_ERROR_STALE_HANDLE = 2,   /* a released handle, or a number that never was one */
    KM_ERROR_WRONG_CLASS = 3,    /* a handle of a class the function does not take */
    KM_ERROR_NULL_ARGUMENT = 4,  /* a null string or array, or a negative count */
    KM_ERROR_OUT_OF_RANGE = 5,   /* an index outside a list or the function table */
    KM_ERROR_LIMIT = 6,          /* a limit of the interface was reached (response functions) */
    KM_ERROR_CHECK = 7           /* the library refused the arguments (an index naming nothing, ...) */
} kmError;

/* Called at the first thing wrong with a call, with its kmError code, its message (valid during
 * the call) and the context given to kmSetErrorHandler; for example to stop a program in a
 * debugger at the first misuse. It must not call the library. */
typedef void (*kmErrorHandler)(int32_t code, const char* message, void* context);

/* Sets the error handler of the whole library (0 for none, the start); returns 0. */
KM_API int32_t kmSetErrorHandler(kmErrorHandler handler, void* context);

/* A kmError code for what was wrong with the calling thread's last call; KM_OK when nothing was.
 * Like kmLastError, it does not reset what it reports. */
KM_API int32_t kmLastErrorCode(void);

/* What was wrong with the calling thread's last call, in words, or 0 when it was fine: a missing,
 * released, unknown or wrong-class handle, a null string or array, an index outside a list. Every
 * km function except this one and kmLastErrorCode resets it. */
KM_API const char* kmLastError(void);

/* The number of functions of the flat interface, and line i (0 .. count - 1) of the table:
 * "kmName Result Code:argument Code:argument ..." with the type codes of flat_table.h. */
KM_API int32_t kmFunctionCount(void);
KM_API const char* kmFunctionSignature(int32_t i);

#ifdef __cplusplus
}
#endif

#endif
