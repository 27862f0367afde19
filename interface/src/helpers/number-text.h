// Numbers as the library writes them into documents and the settings file: the C library's "%d",
// "%.3f" and "%.3e", in the C locale whatever locale the toolkit set, so that the engine's readers
// take them back. A number that is not finite has no text: it could not be read back.
#ifndef KX3DE_INTERFACE_NUMBER_TEXT_H
#define KX3DE_INTERFACE_NUMBER_TEXT_H

#include <optional>
#include <string>

namespace ui {

std::wstring integerText(int value);
// The same digits appended, for texts written in one piece.
void appendIntegerText(std::wstring& out, int value);
// Three decimals: 21.000.
std::optional<std::wstring> fixedText(double value);
// Four significant digits in scientific form: 1.000e-01.
std::optional<std::wstring> scientificText(double value);

} // namespace ui

#endif
