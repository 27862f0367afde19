// The words of the engine's own elements in a serialised object. An object's id is written as a
// token: the key of a positive id (escaped so that it holds no blank or "/" and does not start
// like a number or a label), "+" and the number for a positive id without a key, the number of a
// negative id. A label ("#" and a number) names an object within one serialisation. A reference
// is a path of steps separated by "/": it starts at the referring object's owner, or at a
// labelled object when its first step is a label; ".." goes to the owner, "." stays, an id token
// goes to the member with that id. "0" is no object.
// Serialisations for undo name the members without an id by place instead of labels, so that
// two serialisations of one document name them alike: the ordinal token "~k.c" is the k-th member
// without an id, counted from 0, among the members of class id c that are written (state bit 512
// clear).
#ifndef KX3DE_DOCUMENT_TOKENS_H
#define KX3DE_DOCUMENT_TOKENS_H

#include "names/name-table.h"

#include "de/de.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace de {

// The state bits written with an object: all but those that describe the moment (defined, which
// recomputation sets; selected and hilited, which mirror the document's sets; left out; not yet
// committed).
constexpr int transientStateBits = DE_STATE_DEFINED | 4 | 8 | DE_STATE_LEFT_OUT | 1024;

std::wstring idToken(const NameTable& names, int id);
// Whether the token spells an id, bound to a key yet or not: a key, or a number other than 0.
bool isIdToken(std::wstring_view token);
// The id of a token, binding a key not yet known when create is set; 0 when the token names
// none.
int idOfToken(NameTable& names, std::wstring_view token, bool create);
std::wstring labelToken(int label);
// The label of a token, 0 when it is none.
int labelOfToken(std::wstring_view token);

struct Ordinal {
    int index;
    int classId;
};
std::wstring ordinalToken(Ordinal ordinal);
// None when the token is no ordinal token.
std::optional<Ordinal> ordinalOfToken(std::wstring_view token);

std::vector<std::wstring_view> splitAt(std::wstring_view text, bool (*isSeparator)(wchar_t));
inline bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}
bool isStepSeparator(wchar_t c);

} // namespace de

#endif
