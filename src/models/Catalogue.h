#pragma once

#include "models/RawValue.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

// The catalogue document: style sections, home slider entries and AI tools.

enum class Routing { initial, gender, items, box, photoPicker };

template <> struct CaseList<Routing> {
    static constexpr std::array values { Routing::initial, Routing::gender, Routing::items, Routing::box,
        Routing::photoPicker };
};

QString rawValue(Routing step);

// Style ids the application knows by name; the raw value is the style id.
enum class StyleKind {
    quendra,
    babe,
    popme,
    monster,
    toon,
    trueform,
    superhero,
    bearbrick,
    lego,
    japanese,
    cuteToon,
    classic,
    anime,
    rickverse,
    southverse,
    yellowverse,
    spaceWarrior,
    heroic,
    epic,
    fireWheels,
    jdm,
    collectionCar,
    box,
    clay,
    soft,
    knitted,
};

template <> struct CaseList<StyleKind> {
    static constexpr std::array values { StyleKind::quendra, StyleKind::babe, StyleKind::popme, StyleKind::monster,
        StyleKind::toon, StyleKind::trueform, StyleKind::superhero, StyleKind::bearbrick, StyleKind::lego,
        StyleKind::japanese, StyleKind::cuteToon, StyleKind::classic, StyleKind::anime, StyleKind::rickverse,
        StyleKind::southverse, StyleKind::yellowverse, StyleKind::spaceWarrior, StyleKind::heroic, StyleKind::epic,
        StyleKind::fireWheels, StyleKind::jdm, StyleKind::collectionCar, StyleKind::box, StyleKind::clay,
        StyleKind::soft, StyleKind::knitted };
};

QString rawValue(StyleKind kind);

struct Style {
    QString id;
    QString title;
    QString image;
    std::optional<bool> allow_change_style;
    std::optional<std::vector<Routing>> flow;

    const QString& identity() const { return id; }
    Routing nextStep(Routing after) const;

    // Absent equals absent only: no flow differs from an empty flow, no flag from false.
    friend bool operator==(const Style&, const Style&) = default;
};

struct StyleSection {
    QString id;
    QString title;
    QString description;
    std::vector<Style> styles;

    const QString& identity() const { return id; }
};

struct SliderContent {
    QString section_id;
    std::optional<QString> section_title;
    QString style_id;
    QString style_title;
    QString image;

    QString identity() const { return section_id + style_id; }
};

struct AITool {
    QString id;
    QString title;
    QString image;
    bool blending = false;

    // The ids with a behaviour of their own: the expansion opens its ratio screen first; the
    // flashlight's result may be blended with the original and is uploaded at full size.
    static const QString expandImageId;
    static const QString flashlightId;

    bool isExpansion() const { return id == expandImageId; }
    bool allowsBlending() const { return blending && id == flashlightId; }
    const QString& identity() const { return id; }
    friend bool operator==(const AITool&, const AITool&) = default;
};

struct HomeContent {
    std::vector<SliderContent> slider;
    std::vector<StyleSection> styles;
    std::vector<AITool> ai_tools;
};

// Decoding throws on a required key that is missing, null or of another type, and on an unknown
// flow step; unknown keys are ignored. Encoding leaves absent optional fields out.
void to_json(nlohmann::json& json, Routing step);
void from_json(const nlohmann::json& json, Routing& step);
void to_json(nlohmann::json& json, const Style& style);
void from_json(const nlohmann::json& json, Style& style);
void to_json(nlohmann::json& json, const StyleSection& section);
void from_json(const nlohmann::json& json, StyleSection& section);
void to_json(nlohmann::json& json, const SliderContent& slide);
void from_json(const nlohmann::json& json, SliderContent& slide);
void to_json(nlohmann::json& json, const AITool& tool);
void from_json(const nlohmann::json& json, AITool& tool);
void to_json(nlohmann::json& json, const HomeContent& content);
void from_json(const nlohmann::json& json, HomeContent& content);
