#include "names/name-table.h"

#include "names/engine-keys.h"

namespace de {

NameTable::NameTable()
    : nextCreatedId_(firstCreatedId)
{
    for (const auto& key : engineKeys())
        bind(key.name, key.id);
}

bool NameTable::bind(const std::wstring& key, int id)
{
    if (key.empty() || id <= 0)
        return false;
    if (auto bound = ids_.find(key); bound != ids_.end())
        return bound->second == id;
    if (names_.count(id))
        return false;
    // Inserted name first: should the second insertion throw, the first is taken back.
    auto inserted = names_.emplace(id, key).first;
    try {
        ids_.emplace(key, id);
    } catch (...) {
        names_.erase(inserted);
        throw;
    }
    return true;
}

int NameTable::find(const std::wstring& name) const
{
    auto bound = ids_.find(name);
    return bound == ids_.end() ? 0 : bound->second;
}

int NameTable::findOrCreate(const std::wstring& name)
{
    if (name.empty())
        return 0;
    if (int id = find(name))
        return id;
    // A module may have bound a key of its own in the created range.
    while (names_.count(nextCreatedId_))
        ++nextCreatedId_;
    if (!bind(name, nextCreatedId_))
        return 0;
    return nextCreatedId_++;
}

const wchar_t* NameTable::name(int id) const
{
    auto bound = names_.find(id);
    return bound == names_.end() ? nullptr : bound->second.c_str();
}

} // namespace de
