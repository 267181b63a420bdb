// The postcode table as it lies on disk: written once at build time from the postcode list, read by the
// program at start. Little-endian throughout; names are UTF-16 in one pool, referred to by offset and length,
// and each postcode-town pair is one 64-bit word so the file stays small and loads without parsing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace varnel::postcode_table {

// Layout: header, prefectures, cities, entries, groups, pool.
//   header      magic (8 bytes), then six u32: prefectures, cities, entries, groups, pool units, source name,
//               then the u64 checksum of every other byte of the file (Checksum below), so a table altered
//               anywhere (a town's name in the pool too) is refused instead of giving wrong towns
//   prefecture  u32 code (1..47), u32 name
//   city        u32 code (five digits, the first two being the prefecture's), u32 name; sorted by code
//   entry       u64 town word, sorted by postcode: every town of a seven-digit postcode
//   group       u64 town word whose postcode is a five-digit group: a town that every postcode of the
//               group shares (the list names such a group once instead of each of its postcodes)
//   pool        u16 units
// A name is u32: pool offset << 8 | length in units.
// The second layout: the first had no checksum, and a table of it reads as no dictionary.
inline constexpr char kMagic[8] = {'V', 'N', 'P', 'C', 'O', 'D', 'E', '2'};
inline constexpr std::size_t kChecksumAt = 8 + 6 * 4;
inline constexpr std::size_t kHeaderSize = kChecksumAt + 8;
inline constexpr std::size_t kPrefectureSize = 8;
inline constexpr std::size_t kCitySize = 8;
inline constexpr std::size_t kWordSize = 8;

inline constexpr std::uint32_t kMaxNameOffset = (1u << 24) - 1;
inline constexpr std::uint32_t kMaxNameLength = 255;

inline constexpr std::uint32_t NameRef(std::uint32_t offset, std::uint32_t length) {
    return offset << 8 | length;
}
inline constexpr std::uint32_t NameOffset(std::uint32_t ref) {
    return ref >> 8;
}
inline constexpr std::uint32_t NameLength(std::uint32_t ref) {
    return ref & 0xFF;
}

// Town word: postcode (24 bits) | city index (12) | town pool offset (20) | town length (8).
inline constexpr std::uint32_t kMaxPostcode = (1u << 24) - 1;
inline constexpr std::uint32_t kMaxCityIndex = (1u << 12) - 1;
inline constexpr std::uint32_t kMaxTownOffset = (1u << 20) - 1;

inline constexpr std::uint64_t TownWord(std::uint32_t postcode, std::uint32_t cityIndex, std::uint32_t townOffset,
                                        std::uint32_t townLength) {
    return std::uint64_t{postcode} << 40 | std::uint64_t{cityIndex} << 28 | std::uint64_t{townOffset} << 8 | townLength;
}
inline constexpr std::uint32_t WordPostcode(std::uint64_t w) {
    return static_cast<std::uint32_t>(w >> 40);
}
inline constexpr std::uint32_t WordCity(std::uint64_t w) {
    return static_cast<std::uint32_t>(w >> 28) & 0xFFF;
}
inline constexpr std::uint32_t WordTownOffset(std::uint64_t w) {
    return static_cast<std::uint32_t>(w >> 8) & 0xFFFFF;
}
inline constexpr std::uint32_t WordTownLength(std::uint64_t w) {
    return static_cast<std::uint32_t>(w) & 0xFF;
}

// FNV-1a over the whole table but its checksum field.
inline std::uint64_t Checksum(const unsigned char* table, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        if (i >= kChecksumAt && i < kChecksumAt + 8)
            continue;
        hash = (hash ^ table[i]) * 0x100000001b3ull;
    }
    return hash;
}

} // namespace varnel::postcode_table
