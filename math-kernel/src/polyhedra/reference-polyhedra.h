// The 24 named reference solids: five regular, four regular star and fifteen semiregular solids,
// known by id 1 … 24 and a short name. Eleven of them have a net, built from regular polygon faces
// glued by fixed tables and folded closed (Net::setToReferencePolyhedron).
#pragma once

#include <cstddef>

namespace mk {

struct ReferencePolyhedra {
    static constexpr int kLastId = 24;

    // The name of an id of 0 … 24 (0 has the empty name); null for any other id, which a document
    // may hold.
    static const wchar_t* name(int id);
    // The first id, in id order, whose name begins the text, and the name's length; 0 when none.
    static int find(const wchar_t* text, std::size_t& length);
};

// Gluing tables: the first face and its edge glued to the second face and its edge, faces counted
// in creation order; a negative first face ends the table.
struct GluingRecord {
    int firstFace;
    int firstEdge;
    int secondFace;
    int secondEdge;
};

} // namespace mk
