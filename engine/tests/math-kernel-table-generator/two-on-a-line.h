/* Puts two exported declarations on one line, each ending in its own semicolon. */
MK_EXPORT int MKFirst(int a); MK_EXPORT int MKSecond(int b);
