// Entry expansion and compiling over the keyword entry registry.
#include "engine/key_expand.h"
#include "engine/key_expression.h"
#include "engine/keyword_registry.h"

namespace {

// Adapts a registry to the overloads that take a lookup function, which do the work. A null
// registry gives an empty function, which the expander tests before calling and turns into an
// exception. The lambda keeps the bare pointer, so the registry must outlive it.
KeyEntryLookup RegistryLookup(const CKeywordRegistry* registry) {
    if (registry == nullptr) return {};
    return [registry](std::string_view name, std::string& content, int& position) {
        content = registry->Lookup(name, position).ToStdString();
        // A negative position marks a missing name.
        return position >= 0;
    };
}

}  // namespace

std::string ExpandEntries(std::string_view text, const CMetaCharTable& meta, const CKeywordRegistry* registry) {
    return ExpandEntries(text, meta, RegistryLookup(registry));
}

KeyCompileResult CKeyExpression::Compile(std::string_view text, const CMetaCharTable& meta,
                                         const CKeywordRegistry* registry) {
    return Compile(text, meta, RegistryLookup(registry));
}
