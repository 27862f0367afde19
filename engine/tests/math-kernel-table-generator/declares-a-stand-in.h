/* The kernel now declares a function that the table had a stand-in for. */
typedef struct sMKPoint3 sMKPoint3;
typedef struct sMKReal sMKReal;

MK_EXPORT int MKGetPointImageByInversion3(const sMKPoint3* c, const sMKReal* k, const sMKPoint3* p, sMKPoint3* q);
