/* A C11 program over kinemo_c.h: a chain of masses on constraints drops onto a line, the events
 * of every step are polled, misuse is answered without harm, and every handle is released at the
 * end. Exits non-zero, saying why, when anything is off; AddressSanitizer reports leaks. */

#include <stdio.h>
#include <string.h>

#include "physics/flat/kinemo_c.h"

#define LINKS 6

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    check(kmGetVersion() == KINEMO_C_VERSION, "the library is the version of its header");
    kmWorld world = kmWorldCreate(800, 600, 0.1f, 0, 4);
    kmBody chain = kmBodyCreate();
    kmMass masses[LINKS];
    kmConstraint links[LINKS - 1];
    for (int i = 0; i < LINKS; ++i) masses[i] = kmMassCreate(100.0f + 12.0f * (float)i, 270, 1, 4, 0.5f, 1);
    for (int i = 0; i < LINKS - 1; ++i) {
        links[i] = kmConstraintCreate(masses[i], masses[i + 1], 0, 1);
        kmConstraintAssign(links[i], chain);
    }
    const float ground[] = {0, 300, 800, 340};
    kmZone zone = kmZoneCreate(ground, 4, KM_LINE, 0.5f, 2, 1);
    check(zone != 0, "kmZoneCreate made the line");
    check(kmMassIsActive(masses[0]) == 1, "assigning the links switched the masses on");

    int zoneEvents = 0;
    for (int step = 0; step < 240; ++step) {
        kmWorldUpdate();
        for (kmColEvent e = kmColEventPoll(); e; e = kmColEventPoll()) {
            if (kmColEventGetID(e) == KM_MASS_ZONE) {
                kmZone hit = kmColEventGetZone(e);
                check(kmSame(hit, zone), "a zone event names the line");
                kmRelease(hit);
                ++zoneEvents;
            }
            kmRelease(e);
        }
    }
    check(zoneEvents > 0, "the chain reached the line");
    float x = 0, y = 0;
    kmMassGetPosition(masses[0], &x, &y);
    check(y > 250 && y < 340, "the first mass rests on the line");
    printf("%d zone events; first mass at %.2f %.2f\n", zoneEvents, (double)x, (double)y);

    /* Misuse: a zone where a mass belongs, a released handle, a null string. */
    check(kmMassGetX(zone) == 0.0f && kmLastError() != NULL, "a zone is not a mass");
    check(strstr(kmLastError(), "kmMassGetX") != NULL, "the message names the function");
    kmMass spare = kmMassCreate(1, 2, 1, 1, 0, 1);
    kmRelease(spare);
    check(kmMassGetY(spare) == 0.0f && kmLastError() != NULL, "a released handle is refused");
    check(kmMassSetName(masses[0], NULL) == 0 && kmLastError() != NULL, "a null name is refused");
    check(strcmp(kmMassGetName(masses[0]), "Mass") == 0, "the name stayed");

    kmList active = kmBodyGetConstraints(chain);
    check(kmListCount(active) == LINKS - 1, "the body lists its links");
    kmRelease(active);

    kmWorldFree();
    for (int i = 0; i < LINKS - 1; ++i) kmRelease(links[i]);
    for (int i = 0; i < LINKS; ++i) kmRelease(masses[i]);
    kmRelease(chain);
    kmRelease(zone);
    kmRelease(world);
    check(kmHandleCount() == 0, "every handle was released");
    return failures == 0 ? 0 : 1;
}
