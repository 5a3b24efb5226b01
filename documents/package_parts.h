// Finding the parts of a package in reading order: relationship files
// (id -> target), the numbered parts of a kind (header1.xml, header2.xml,
// ...), and ids listed in a part in document order.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "documents/package_reader.h"

struct CRelationship {
    std::string target;  // the part name, resolved against the source part's folder
    std::string type;
};

// The relationships of `part` ("ppt/presentation.xml" reads
// "ppt/_rels/presentation.xml.rels"); empty when it has none or they
// cannot be read.
std::map<std::string, CRelationship> PartRelationships(const CPackage& package, const std::string& part);

// The parts named `prefix` + number + `suffix`, by their number.
std::vector<std::string> NumberedParts(const CPackage& package, std::string_view prefix, std::string_view suffix);

// The value of `attribute` of every `element` of `part`, in document order
// (both compared without namespace prefix).
std::vector<std::string> ListedValues(const CPackage& package, const std::string& part, std::string_view element,
                                      std::string_view attribute);

// The `value` attribute of every `element` of `part` by its `key`
// attribute (elements without both are passed over).
std::map<std::string, std::string> ListedPairs(const CPackage& package, const std::string& part,
                                               std::string_view element, std::string_view key, std::string_view value);
