/*
 * Constant text tables that the director feeds to its text screen, headings before lines. Their
 * lengths are taken with std::size, so an entry can be added or removed here alone.
 */
#pragma once

// The texts of the director's cards.
namespace cards {
constexpr const char* kBlank = " ";

constexpr const char* kTitleHeadings[] = {"HOLLOW ORCHARD"};
constexpr const char* kTitleLines[] = {
    "Slow Lanterns Turn", "Beneath Quiet Rain?", kBlank, "a game for VELDA6", "by", "marrow17",
};

constexpr const char* kLifeHeadings[] = {"LIFE", kBlank};
constexpr const char* kLifeLines[] = {"engage le jeu,", "que je le gagne."};

constexpr const char* kEndingHeadings[] = {"IN GIRUM IMUS NOCTE", "ET CONSUMMIMUR IGNI", kBlank};
constexpr const char* kEndingLines[] = {"we wander in the night", "and are consumed by fire"};
}  // namespace cards
