/* A C11 program over kinemo_c.h: the world's queries. Worked cases of each (lists written through
 * pointers, kmRayHit structs with new handles), random queries among discs against a brute force
 * written here (the library's exact tests run in double over float data, as this program does, so
 * the answers must match exactly), misuse answered with -1 or a refused array, and no world.
 * Exits non-zero, saying why, when anything is off; AddressSanitizer reports leaks. */

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "physics/flat/kinemo_c.h"

/* The count must stay even: main links disc 2i with disc 2i + 1, and assigning that link is what
   switches both on. With 201 discs the last one would stay off, while the brute force would still
   count it. */
#define DISCS 200

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* The two handles stay in the struct after the release, so a reused hit must not be released again
   before a new cast has filled it. */
static void release_hit(kmRayHit* hit) {
    kmRelease(hit->mass);
    kmRelease(hit->zone);
}

/* A small deterministic generator, so that every run asks the same. */
static unsigned long long state = 88172645463325252ULL;
/* The shift by 11 leaves 53 bits, which a double holds exactly, and dividing by 2^53 gives a value
   below 1. The cast to float can round that up to 1, so hi itself can come out. The state must
   never be 0, which the shifts would map to 0 for good. */
static float uniform(float lo, float hi) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return lo + (hi - lo) * (float)((double)(state >> 11) / 9007199254740992.0);
}

static kmMass disc[DISCS];
static float dx_[DISCS], dy_[DISCS], dr_[DISCS];

/* Whether the list holds exactly the discs the brute force found (slot order is making order). */
static int list_is(kmList list, const int* want, int count) {
    /* Comparing the counts first keeps the loop within the filled part of want. */
    if (kmListCount(list) != count) return 0;
    for (int i = 0; i < count; ++i) {
        kmHandle h = kmListGet(list, i);
        const int same = kmSame(h, disc[want[i]]);
        /* Released before the early return, or a mismatch would also show up as a leaked handle in
           main. */
        kmRelease(h);
        if (!same) return 0;
    }
    return 1;
}

/* The line lies below the discs, out of their way. */
static void worked_cases(void) {
    const float line[] = {0, 1500, 100, 1500};
    kmZone zone = kmZoneCreate(line, 4, KM_LINE, 0, 2, 1);

    kmList masses = 0, zones = 0;
    check(kmPhysicsQueryPoint(dx_[0], dy_[0], 0, 0, &masses, &zones) >= 1,
          "a point query finds the disc at its point");
    check(kmListCount(masses) >= 1, "the masses come as a list");
    kmRelease(masses);
    kmRelease(zones);
    /* The point is 2 away from the line and the radius is 2, so this also pins that touching
       counts as a hit. */
    check(kmPhysicsQueryPoint(50, 1502, 2, 0, &masses, &zones) == 1 && masses == 0 && kmListCount(zones) == 1,
          "a point within the radius of the line finds it, and an empty list is 0");
    kmRelease(zones);
    check(kmPhysicsQueryPoint(50, 1502, 2, 2, NULL, NULL) == 0, "group 2 touches no zone of group 2");
    check(kmPhysicsQueryBox(40, 1490, 20, 20, 0, NULL, &zones) == 1, "a box over the line finds it");
    kmRelease(zones);

    kmRayHit hit;
    memset(&hit, 0, sizeof hit);
    check(kmPhysicsRayCast(50, 1400, 50, 1600, 0, &hit) == 1, "a ray across the line meets it");
    check(hit.mass == 0 && kmSame(hit.zone, zone), "the hit names the zone");
    /* The line is met 100 along a ray 200 long, so the fraction is 0.5. These values are exact in
       binary, which lets them be compared with ==. */
    check(hit.x == 50 && hit.y == 1500 && hit.fraction == 0.5f, "where and how far");
    check(hit.normalX == 0 && hit.normalY == -1, "the normal faces the ray's start");
    release_hit(&hit);
    /* No fraction between 0 and 1 equals -2, so the marker shows here, and after the refused cast
       further down, that the hit was not written. */
    hit.fraction = -2;
    check(kmPhysicsRayCast(500, 2000, 600, 2000, 0, &hit) == 0 && hit.fraction == -2,
          "a miss leaves the hit alone");

    /* Every hit: the count first, then the hits. */
    const int32_t count = kmPhysicsRayCastAll(-10, 1500, 1010, 1500, 0, NULL, 0);
    check(count == 1 && kmLastError() == NULL, "the count alone");
    kmRayHit* hits = calloc((size_t)count, sizeof *hits);
    check(kmPhysicsRayCastAll(-10, 1500, 1010, 1500, 0, hits, count) == count, "the hits");
    for (int i = 0; i < count; ++i) {
        check((hits[i].mass != 0) != (hits[i].zone != 0), "each hit names one object");
        check(i == 0 || hits[i].fraction >= hits[i - 1].fraction, "by fraction");
        release_hit(&hits[i]);
    }
    free(hits);

    /* Misuse: coordinates that are not finite, negative sizes, a null array with a capacity. */
    masses = (kmList)(uintptr_t)1;
    check(kmPhysicsQueryPoint(NAN, 0, 0, 0, &masses, NULL) == -1 && kmLastErrorCode() == KM_ERROR_CHECK,
          "a NaN point is refused");
    /* The list was preset to a value that is not 0, so the 0 found here was written by the refused
       call. */
    check(masses == 0, "a refused query writes empty lists");
    check(strstr(kmLastError(), "kmPhysicsQueryPoint") != NULL, "the message names the function");
    check(kmPhysicsQueryPoint(0, 0, -1, 0, NULL, NULL) == -1, "a negative radius is refused");
    check(kmPhysicsQueryBox(0, 0, 10, -1, 0, NULL, NULL) == -1, "a negative height is refused");
    check(kmPhysicsRayCast(0, 0, INFINITY, 0, 0, &hit) == -1 && hit.fraction == -2,
          "an infinite end is refused");
    /* This refusal returns 0, the same as no hits, so only the error code tells the two apart. */
    check(kmPhysicsRayCastAll(0, 0, 10, 0, 0, NULL, 4) == 0 && kmLastErrorCode() == KM_ERROR_NULL_ARGUMENT,
          "a null array with a capacity is refused");
    check(kmPhysicsRayCastAll(0, 0, 10, 0, 0, &hit, -1) == 0 && kmLastErrorCode() == KM_ERROR_NULL_ARGUMENT,
          "a negative capacity is refused");
    check(kmPhysicsQueryPoint(50, 1500, 0, 0, NULL, NULL) == 1 && kmLastError() == NULL,
          "and the next call is fine");
    kmZoneDeActivate(zone); /* the random rays meet discs only */
    kmRelease(zone);
}

static void random_cases(void) {
    int want[DISCS];
    for (int q = 0; q < 3000; ++q) {
        /* Taking 0.01 off keeps the index in range when uniform returns its upper end: 199.99 is
           cut to 199. */
        const int k = (int)uniform(0, DISCS - 0.01f);
        const float a = uniform(0, 6.2831853f);
        /* On a disc's edge, or anywhere. */
        float x = q % 3 ? dx_[k] + cosf(a) * dr_[k] : uniform(-50, 1050);
        float y = q % 3 ? dy_[k] + sinf(a) * dr_[k] : uniform(-50, 1050);
        const float r = q % 2 ? 0 : uniform(0, 25);
        int n = 0;
        for (int i = 0; i < DISCS; ++i) {
            const double ex = (double)dx_[i] - x, ey = (double)dy_[i] - y, reach = (double)dr_[i] + r;
            if (ex * ex + ey * ey <= reach * reach) want[n++] = i;
        }
        kmList masses = 0;
        check(kmPhysicsQueryPoint(x, y, r, 0, &masses, NULL) == n,
              "a point query counts what brute force finds");
        check(list_is(masses, want, n), "a point query finds what brute force finds");
        kmRelease(masses);

        const float w = uniform(0, 30), h = q % 5 ? uniform(0, 30) : 0;
        const double maxX = (double)x + w, maxY = (double)y + h;
        n = 0;
        for (int i = 0; i < DISCS; ++i) {
            /* Clamping the centre to the box gives the box's nearest point, or the centre itself
               when it lies inside. For a box from 10 to 20 and a centre at 25, cx is 20 and ex is
               5. */
            const double cx = dx_[i] < x ? x : (dx_[i] > maxX ? maxX : dx_[i]);
            const double cy = dy_[i] < y ? y : (dy_[i] > maxY ? maxY : dy_[i]);
            const double ex = dx_[i] - cx, ey = dy_[i] - cy;
            if (ex * ex + ey * ey <= (double)dr_[i] * dr_[i]) want[n++] = i;
        }
        check(kmPhysicsQueryBox(x, y, w, h, 0, &masses, NULL) == n,
              "a box query counts what brute force finds");
        check(list_is(masses, want, n), "a box query finds what brute force finds");
        kmRelease(masses);

        /* A ray from there (or from inside the disc), by brute force: the first disc it meets. */
        if (q % 4 == 0) {
            x = dx_[k];
            y = dy_[k];
        }
        const float length = q % 7 ? uniform(0, 400) : 0;
        /* The direction is 2 radians off the disc's outward normal, more than a right angle, so a
           ray from the edge heads into the disc. */
        const float x2 = x + cosf(a + 2) * length, y2 = y + sinf(a + 2) * length;
        /* Taken from the rounded end point, not from length and angle, since the library is given
           only the ends. */
        const double rdx = (double)x2 - x, rdy = (double)y2 - y;
        double best = 2;
        int first = -1;
        for (int i = 0; i < DISCS; ++i) {
            const double fx = (double)x - dx_[i], fy = (double)y - dy_[i];
            const double aa = rdx * rdx + rdy * rdy, kk = fx * fx + fy * fy - (double)dr_[i] * dr_[i];
            double t;
            if (kk <= 0) {
                t = 0;
            } else {
                const double b = fx * rdx + fy * rdy;
                if (aa == 0 || !(b < 0)) continue;
                const double disc2 = b * b - aa * kk;
                if (!(disc2 >= 0)) continue;
                /* The nearer root, written without subtracting close numbers. For a start 10 from
                   the centre of a disc of radius 2, aimed at it with length 16: aa is 256, b -160,
                   kk 96 and disc2 1024, so t is 96 / 192 = 0.5, which is 8 along. */
                t = kk / (-b + sqrt(disc2));
                if (!(t <= 1)) continue;
            }
            /* On a tie the lower index stays, as when the ray starts inside two overlapping discs
               and both give 0. */
            if (t < best) {
                best = t;
                first = i;
            }
        }
        kmRayHit hit;
        memset(&hit, 0, sizeof hit);
        const int32_t met = kmPhysicsRayCast(x, y, x2, y2, 0, &hit);
        check(met == (first >= 0), "a ray meets something when brute force says so");
        if (met == 1) {
            check(kmSame(hit.mass, disc[first]) && hit.fraction == (float)best,
                  "the first disc, at the same fraction");
            release_hit(&hit);
        }
    }
}

int main(void) {
    kmWorld world = kmWorldCreate(1000, 1000, 0, 0, 2);
    kmBody body = kmBodyCreate();
    kmConstraint links[DISCS / 2];
    for (int i = 0; i < DISCS; ++i) {
        dx_[i] = i % 2 ? floorf(uniform(0, 1000)) : uniform(0, 1000);
        dy_[i] = uniform(0, 1000);
        dr_[i] = i % 17 ? uniform(1, 12) : uniform(30, 60);
        disc[i] = kmMassCreate(dx_[i], dy_[i], 1, dr_[i], 0, 1);
    }
    for (int i = 0; i < DISCS / 2; ++i) {
        links[i] = kmConstraintCreate(disc[2 * i], disc[2 * i + 1], 0, 1);
        kmConstraintAssign(links[i], body); /* switches both masses on, in order */
    }
    /* Must come before random_cases, because it ends by switching its line off. */
    worked_cases();
    random_cases();

    kmWorldFree();
    kmList masses = (kmList)(uintptr_t)1;
    check(kmPhysicsQueryPoint(100, 100, 5, 0, &masses, NULL) == 0 && masses == 0, "without a world: nothing");
    check(kmLastError() == NULL, "and no error");
    for (int i = 0; i < DISCS / 2; ++i) kmRelease(links[i]);
    for (int i = 0; i < DISCS; ++i) kmRelease(disc[i]);
    kmRelease(body);
    kmRelease(world);
    /* Lists and hits count too, so one missed release in the 3000 random rounds fails here. */
    check(kmHandleCount() == 0, "every handle was released");
    printf("queries: %d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
