// Counting line feeds fast: the line numbers of hits need every line feed
// of every block counted.
#pragma once

#include <cstddef>

// The number of line feeds (0x0A) in the n bytes at p.
std::size_t CountLineFeeds(const unsigned char* p, std::size_t n);
