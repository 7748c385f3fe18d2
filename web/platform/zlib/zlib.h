#pragma once

// The few zlib calls the demo format makes, for the browser's build: there the page's
// own CompressionStream and DecompressionStream ('deflate', RFC 1950) do the work
// (web/platform/zlib/browser_zlib.cpp), so the page needs no zlib of its own.
#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef uLong uLongf;

#define Z_OK 0
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)
#define Z_DATA_ERROR (-3)
#define Z_BEST_COMPRESSION 9
#define Z_DEFAULT_COMPRESSION (-1)

uLong compressBound(uLong sourceLen);
// The browser's deflate has one level of its own: `level` is not heeded.
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);
int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);
uLong crc32(uLong crc, const Bytef* buf, uInt len);

#ifdef __cplusplus
}
#endif
