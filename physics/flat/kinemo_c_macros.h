#pragma once
// The C declaration of a line of flat_table.h as a macro, for kinemo_c.cpp to define the km
// functions from the table. kinemo_c.h declares the same functions as plain prototypes written by
// scripts/gen_c_header.py; since both are extern "C", a definition made here that does not match
// its prototype there fails to compile ("conflicting declaration of C function"). Part of
// libkinemo_c.so only, not installed.

#include "physics/flat/flat_macros.h"
#include "physics/flat/kinemo_c.h"

// C parameters of each argument type code.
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
#define KM_C_PARAM_QueryOut(n) kmList* n##Masses, kmList* n##Zones
#define KM_C_PARAM_RayHitOut(n) kmRayHit* n
#define KM_C_PARAM_RayHitsOut(n) kmRayHit* n, int32_t n##Capacity

// C result type of each result type code, and the parameters a result adds at the end.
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
