#include "fileaccess/archive_types.h"

#include "text/dstring.h"

namespace {

constexpr const char* kExtensions[kArchiveTypeCount] = {"lzh", "zip", "arj", "doc"};

}  // namespace

const char* ArchiveTypeExtension(int type) {
    return type >= 0 && type < kArchiveTypeCount ? kExtensions[type] : "";
}

int GetTypeOfExt(const char* extension) {
    std::string lower = LowerCaseName(extension != nullptr ? extension : "");
    for (int type = 0; type < kArchiveTypeCount; ++type) {
        if (lower == kExtensions[type]) return type;
    }
    return kArchiveTypeCount;
}

bool IsArchiveExt(const char* extension) { return GetTypeOfExt(extension) <= kArchiveArj; }

bool IsArchiveOnlyTypeList(const CDTokenList& types) {
    // The items count up to the first empty one, as in the walk.
    int count = 0;
    while (count < types.GetCount() && !types.GetItem(count).IsEmpty()) ++count;
    if (count == 0) return false;
    for (int i = 0; i < count; ++i) {
        CDString item = types.GetItem(i);
        int dot = item.ReverseFind('.');
        if (dot < 0 || !IsArchiveExt(item.Mid(dot + 1))) return false;
    }
    return true;
}
