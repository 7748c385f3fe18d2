#pragma once

#include <cstddef>
#include <memory>

// A demo's payload inflated a slice at a time as it is read, so that the payload is
// never held whole beside what is decoded from it.
class PayloadInflater {
  public:
    // `packed` is one zlib stream (RFC 1950) that must inflate to exactly
    // `payloadSize` bytes; it must outlive the inflater.
    PayloadInflater(const unsigned char* packed, std::size_t packedSize, std::size_t payloadSize);
    ~PayloadInflater();
    PayloadInflater(const PayloadInflater&) = delete;
    PayloadInflater& operator=(const PayloadInflater&) = delete;

    // The next slice of the payload, never past its declared size; false at its end or
    // where the stream breaks.
    bool next(const unsigned char** slice, std::size_t* size);
    // Inflates whatever is left unread and says whether the stream was the payload
    // exactly: whole, ending at the declared size, no compressed byte after its end.
    bool whole();

  private:
    struct Stream;
    std::unique_ptr<Stream> stream;
};
