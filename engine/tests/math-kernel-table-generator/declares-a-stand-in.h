/* The kernel now declares a function that the table had a stand-in for. */
typedef struct sMKPoint3 sMKPoint3;
typedef struct sMKReal sMKReal;
typedef struct sMKLine3 sMKLine3;
typedef struct sMKConic3 sMKConic3;

MK_EXPORT int MKGetLineImageByInversion3(const sMKPoint3* c, const sMKReal* k, const sMKLine3* l, sMKConic3* q);
