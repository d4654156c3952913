// Memory the system hands out zeroed, page by page as it is first touched:
// a search table of many MiB costs nothing until the search writes to it,
// and a searcher is cheap to make for one question.
#pragma once

#include <cstddef>

// bytes of zeroed memory, aligned to a page; null when the system has none.
void* AllocateZeroedPages(std::size_t bytes);

// Gives back what AllocateZeroedPages returned for the same bytes; null is
// ignored.
void FreeZeroedPages(void* pages, std::size_t bytes);
