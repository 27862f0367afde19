// The texts of element numbers that documents hold: "(face,element)", "(index)" or a bare index,
// with spaces allowed around every token. A number that does not fit an int32 is no number.
#ifndef KX3DE_GEOMETRY3_POSITION_TEXT_H
#define KX3DE_GEOMETRY3_POSITION_TEXT_H

#include <cstdint>

namespace g3 {

// "(" a "," b ")": true when all of it is there; the numbers read before a fault are kept. Text
// after the ")" is not looked at.
bool readPositionPair(const wchar_t* text, std::int32_t& a, std::int32_t& b);
// "(" a ")", the same way.
bool readPositionIndex(const wchar_t* text, std::int32_t& a);
// The leading integer; the rest is not looked at.
bool readLeadingInt(const wchar_t* text, std::int32_t& a);

} // namespace g3

#endif
