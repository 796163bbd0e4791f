#ifndef KINEMO_FLAT_MACROS_H
#define KINEMO_FLAT_MACROS_H
/* Preprocessor helpers that turn one line of flat_table.h into a declaration or a definition.
 * Plain C99, needing no C++20 __VA_OPT__, so that any includer can use them.
 *
 * An argument list is a parenthesised list of (type code, name) pairs, "()" for none:
 * (Mass, mass, Float, value). KM_MAP(M, EMPTY, SEP, args) expands to M(code, name) for each pair,
 * SEP() between two of them, and to EMPTY when the list is empty. */

#define KM_UNPAREN(...) __VA_ARGS__
#define KM_CAT(a, b) KM_CAT_(a, b)
#define KM_CAT_(a, b) a##b
#define KM_COMMA() ,
#define KM_NOTHING()

/* Counting "~, args": an empty list gives 2 (the ~ and one empty argument); n pairs give 2n + 1.
 * The odd and even counts never meet, so emptiness needs no C2x __VA_OPT__. */
#define KM_COUNT(...) KM_COUNT_(__VA_ARGS__, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define KM_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, N, ...) N

#define KM_MAP(M, EMPTY, SEP, args) KM_MAP_(M, EMPTY, SEP, KM_COUNT(~, KM_UNPAREN args), KM_UNPAREN args)
#define KM_MAP_(M, EMPTY, SEP, n, ...) KM_CAT(KM_MAP_, n)(M, EMPTY, SEP, __VA_ARGS__)
#define KM_MAP_2(M, EMPTY, SEP, _) EMPTY
#define KM_MAP_3(M, E, S, t1, n1) M(t1, n1)
#define KM_MAP_5(M, E, S, t1, n1, ...) M(t1, n1) S() KM_MAP_3(M, E, S, __VA_ARGS__)
#define KM_MAP_7(M, E, S, t1, n1, ...) M(t1, n1) S() KM_MAP_5(M, E, S, __VA_ARGS__)
#define KM_MAP_9(M, E, S, t1, n1, ...) M(t1, n1) S() KM_MAP_7(M, E, S, __VA_ARGS__)
#define KM_MAP_11(M, E, S, t1, n1, ...) M(t1, n1) S() KM_MAP_9(M, E, S, __VA_ARGS__)
#define KM_MAP_13(M, E, S, t1, n1, ...) M(t1, n1) S() KM_MAP_11(M, E, S, __VA_ARGS__)
#define KM_MAP_15(M, E, S, t1, n1, ...) M(t1, n1) S() KM_MAP_13(M, E, S, __VA_ARGS__)
#define KM_MAP_17(M, E, S, t1, n1, ...) M(t1, n1) S() KM_MAP_15(M, E, S, __VA_ARGS__)

/* The kinds of table line, all funnelled into KM_FUNCTION(Name, Ret, Args, Kind, Class, Op, Fixed),
 * which the includer of flat_table.h defines. Kind is MEMBER (the first argument is the object),
 * CLASS (a class function) or CONSTRUCT (plain construction of Class); Fixed lists the arguments
 * the forward appends to the caller's. */
#define KM_MEMBER(Stem, Op, Ret, Args) KM_FUNCTION(Stem##Op, Ret, Args, MEMBER, T##Stem, Op, ())
#define KM_MEMBER_FIXED(Stem, Op, Ret, Args, Fixed) KM_FUNCTION(Stem##Op, Ret, Args, MEMBER, T##Stem, Op, Fixed)
#define KM_CLASS(Stem, Op, Ret, Args) KM_FUNCTION(Stem##Op, Ret, Args, CLASS, T##Stem, Op, ())
#define KM_CLASS_FIXED(Stem, Op, Ret, Args, Fixed) KM_FUNCTION(Stem##Op, Ret, Args, CLASS, T##Stem, Op, Fixed)
/* A function whose name is not its operation's: Stem##Name forwards to TClass::Op. */
#define KM_CLASS_AS(Stem, Name, Class, Op, Ret, Args) KM_FUNCTION(Stem##Name, Ret, Args, CLASS, T##Class, Op, ())
#define KM_CONSTRUCT(Stem, Name, Ret) KM_FUNCTION(Stem##Name, Ret, (), CONSTRUCT, T##Stem, Name, ())

#endif
