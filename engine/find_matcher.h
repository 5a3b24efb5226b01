// CFindMatcher: the abstract matcher of a search run, and IBlockReader, the
// source of the bytes it scans.
//
// A matcher is built once per run and then scans one already opened file
// at a time: ScanFile reads the file block by block through the run's
// CScanBuffer (engine/find_matcher_buffer.h) and reports hits to an
// IHitSink (engine/hit_sink.h). It never opens files, never prints and
// knows nothing of the user interface.
#pragma once

#include <cstddef>
#include <memory>

class CKeyString;
class CScanBuffer;
class IHitSink;

// Reads the bytes of one open file from its current position.
class IBlockReader {
public:
    virtual ~IBlockReader() = default;
    // Reads up to `size` bytes into `dest`. Returns the count read, 0 at the
    // end of the file, -1 on a read error. A count below `size` means the
    // file has ended (as one read call on a regular file behaves): the
    // scanner then reads no further.
    virtual std::ptrdiff_t ReadBytes(void* dest, std::size_t size) = 0;

    // A first block read before the scan (by the search's reading thread):
    // when the reader holds one, it swaps `data` (an array of `capacity`
    // bytes, the scan buffer's own) with its array of the same size, whose
    // first `count` bytes are the file's first bytes as one read of
    // capacity - 1 bytes gave them (-1: that read failed), and returns
    // true. ReadBytes then goes on after those bytes. False: nothing was
    // read ahead, read the block with ReadBytes.
    virtual bool TakeFirstBlock(std::unique_ptr<unsigned char[]>& data, std::size_t capacity, std::ptrdiff_t& count) {
        (void)data;
        (void)capacity;
        (void)count;
        return false;
    }
};

class CFindMatcher {
public:
    virtual ~CFindMatcher() = default;

    // Prepares everything the scan needs. False only when memory runs out;
    // the run must not start then.
    virtual bool Build() = 0;

    // Fills the prepared form of one string. False when memory runs out.
    virtual bool PrepareString(CKeyString& string, bool metaRules) = 0;

    // Scans one file. Returns 1 to go on with the next file and 0 to end the
    // run (stop request, read error, or the sink refused).
    virtual int ScanFile(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink) = 0;

    // A matcher built like this one, to scan files on another thread at
    // the same time as this one (each with its buffer and its sink); null
    // when it cannot be had (the files are then scanned on one thread).
    virtual std::unique_ptr<CFindMatcher> ForAnotherThread() const { return nullptr; }
};
