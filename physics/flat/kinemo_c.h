#ifndef KINEMO_C_H
#define KINEMO_C_H
/* The C interface of Kinemo, exported by libkinemo_c.so: the functions of the flat interface
 * (flat_table.h) under a km prefix, kmMassCreate, kmMassSetRadius, ..., with the same arguments
 * in the same order, for C compilers and for other languages' foreign-function interfaces.
 *
 * - Objects travel as handles. Every handle a function returns is new and keeps its object alive
 *   until kmRelease; release every handle you are given (releasing 0 does nothing). A released
 *   handle is never valid again, so using it is detected, not followed.
 * - A missing (0), released or unknown handle, or one of the wrong class, is not passed on: the
 *   function returns its neutral result (0, 0.0f, "", 0 for a handle) and changes nothing;
 *   kmLastErrorCode() and kmLastError() say what was wrong, and an error handler set with
 *   kmSetErrorHandler is called at once. Handles where the table says OrNone may be 0.
 * - Strings go in as NUL-terminated const char*. A returned name belongs to the handle it was
 *   asked of: it stays valid until that handle is released or is asked for a name again, so names
 *   of two objects can be used side by side. Paths (Source, ImageSource) are file-system or
 *   embedded-file names.
 * - Arrays go in as a pointer and a count of floats (kmZoneCreate(xy, count, ...)). kmZoneGetArea
 *   writes up to `capacity` floats to `out` and returns how many the area has.
 * - Out-parameters are pointers; 0 means "not wanted". An output the operation does not write
 *   keeps what the caller put there.
 * - Collision queries and BodyGetConstraints return a kmList handle (0 for a query that found
 *   nothing): kmListCount and kmListGet read it.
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

#include "physics/flat/flat_macros.h"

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
typedef kmHandle kmList;

/* A zone's collision response: the zone, the mass, the unit normal along which the mass must move,
 * the depth (above 0) and the context given with it to kmZoneOverrideCollision. The handles are
 * lent for the call and released after it. Zones may use up to 1024 different function and
 * context pairs at once; a pair no reachable zone uses any more is given back. */
typedef int32_t (*kmZoneResponse)(kmZone zone, kmMass mass, float normalX, float normalY, float depth, void* context);

/* C parameters of each argument type code. */
#define KM_C_PARAM(code, name) KM_C_PARAM_##code(name)
#define KM_C_PARAM_Int(n) int32_t n
#define KM_C_PARAM_Float(n) float n
#define KM_C_PARAM_Text(n) const char* n
#define KM_C_PARAM_Source(n) const char* n
#define KM_C_PARAM_ImageSource(n) const char* n
#define KM_C_PARAM_Floats(n) const float* n, int32_t n##Count
#define KM_C_PARAM_FloatOut(n) float* n
#define KM_C_PARAM_IntOut(n) int32_t* n
#define KM_C_PARAM_Response(n) kmZoneResponse n, void* n##Context
#define KM_C_PARAM_World(n) kmWorld n
#define KM_C_PARAM_Mass(n) kmMass n
#define KM_C_PARAM_MassOrNone(n) kmMass n
#define KM_C_PARAM_Constraint(n) kmConstraint n
#define KM_C_PARAM_ConstraintOrNone(n) kmConstraint n
#define KM_C_PARAM_Body(n) kmBody n
#define KM_C_PARAM_AdvBody(n) kmAdvBody n
#define KM_C_PARAM_Rig(n) kmRig n
#define KM_C_PARAM_Zone(n) kmZone n
#define KM_C_PARAM_ColEvent(n) kmColEvent n
#define KM_C_PARAM_Image(n) kmImage n
#define KM_C_PARAM_ImageOrNone(n) kmImage n
#define KM_C_PARAM_Object(n) kmHandle n
#define KM_C_PARAM_ObjectOrNone(n) kmHandle n

/* C result type of each result type code, and the parameters a result adds at the end. */
#define KM_C_RESULT_Int int32_t
#define KM_C_RESULT_Float float
#define KM_C_RESULT_Text const char*
#define KM_C_RESULT_Floats int32_t
#define KM_C_RESULT_World kmWorld
#define KM_C_RESULT_Mass kmMass
#define KM_C_RESULT_Constraint kmConstraint
#define KM_C_RESULT_Body kmBody
#define KM_C_RESULT_AdvBody kmAdvBody
#define KM_C_RESULT_Rig kmRig
#define KM_C_RESULT_Zone kmZone
#define KM_C_RESULT_ColEvent kmColEvent
#define KM_C_RESULT_Image kmImage
#define KM_C_RESULT_EventList kmList
#define KM_C_RESULT_ConstraintList kmList
#define KM_C_RESULT_PARAMS_Floats , float* out, int32_t capacity
#define KM_C_RESULT_PARAMS_Int
#define KM_C_RESULT_PARAMS_Float
#define KM_C_RESULT_PARAMS_Text
#define KM_C_RESULT_PARAMS_World
#define KM_C_RESULT_PARAMS_Mass
#define KM_C_RESULT_PARAMS_Constraint
#define KM_C_RESULT_PARAMS_Body
#define KM_C_RESULT_PARAMS_AdvBody
#define KM_C_RESULT_PARAMS_Rig
#define KM_C_RESULT_PARAMS_Zone
#define KM_C_RESULT_PARAMS_ColEvent
#define KM_C_RESULT_PARAMS_Image
#define KM_C_RESULT_PARAMS_EventList
#define KM_C_RESULT_PARAMS_ConstraintList

#define KM_C_DECLARATION(Name, Ret, Args) \
    KM_C_RESULT_##Ret km##Name(KM_MAP(KM_C_PARAM, void, KM_COMMA, Args) KM_C_RESULT_PARAMS_##Ret)

#define KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed) KM_API KM_C_DECLARATION(Name, Ret, Args);
#include "physics/flat/flat_table.h"
#undef KM_FUNCTION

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

/* The world's active masses, constraints, zones or bodies, in a new list (empty when there are
 * none), in the order of their slots in the world: the order of activation, with the places of
 * deactivated ones reused. */
KM_API kmList kmWorldGetMasses(void);
KM_API kmList kmWorldGetConstraints(void);
KM_API kmList kmWorldGetZones(void);
KM_API kmList kmWorldGetBodies(void);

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
 * library, as a step's hooks may; while any hook is registered the step takes its general way. */
typedef int32_t (*kmCollisionHook)(kmColEvent event, void* context);

/* Registers a collision hook; higher priorities run first, equal ones in order of adding, and
 * once one drops an event the hooks after it do not see it. The same function may be added with
 * different contexts. Returns 0. */
KM_API int32_t kmAddCollisionHook(kmCollisionHook hook, void* context, int32_t priority);

/* Removes the registrations of the function with that context; returns how many there were. */
KM_API int32_t kmRemoveCollisionHook(kmCollisionHook hook, void* context);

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
