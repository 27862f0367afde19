// The id space's names: each key is bound to one id and each id to one key.
#ifndef KX3DE_NAME_TABLE_H
#define KX3DE_NAME_TABLE_H

#include <string>
#include <unordered_map>

namespace de {

class NameTable {
public:
    // Starts with every engine key bound.
    NameTable();

    // True when key is now bound to id, also when it already was; false when the key or the id
    // is already bound otherwise.
    bool bind(const std::wstring& key, int id);
    // The id bound to name, or 0.
    int find(const std::wstring& name) const;
    // The id bound to name, binding it to a fresh id first when it has none.
    int findOrCreate(const std::wstring& name);
    // The key bound to id, or null; the text lives as long as the table.
    const wchar_t* name(int id) const;

private:
    std::unordered_map<std::wstring, int> ids_;
    std::unordered_map<int, std::wstring> names_;
    int nextCreatedId_;
};

} // namespace de

#endif
