#pragma once

#include <string>

// A demo's payload in two parts: the frames' first readings, which are noise in a few
// small values, and the rest, which has repeats worth matching.
struct PayloadParts {
    std::string noise;
    std::string rest;
};

// Both parts as one zlib stream (RFC 1950); empty if it could not be made.
std::string deflatePayload(const PayloadParts& payload);
