#pragma once

// The design system's constants, in device-independent pixels (Qt's logical pixels), so they
// scale with the screen's device-pixel ratio like every Qt size. Tokens that share a value stay
// separate constants: they size different things and may part.

namespace zelto::ZeltoSpacing {
inline constexpr double xxSmall = 2;
inline constexpr double xSmall = 4;
inline constexpr double small = 8;
inline constexpr double medium = 12;
inline constexpr double large = 16;
inline constexpr double xLarge = 24;
inline constexpr double xxLarge = 40;
}  // namespace zelto::ZeltoSpacing

namespace zelto::ZeltoRadius {
inline constexpr double small = 6;
inline constexpr double medium = 10;
inline constexpr double large = 16;
}  // namespace zelto::ZeltoRadius

namespace zelto::ZeltoLayout {
inline constexpr double sidebarWidth = 250;
inline constexpr double inspectorWidth = 320;
inline constexpr double emptyStateWidth = 560;
inline constexpr double illustrationSize = 72;
inline constexpr double aboutWidth = 340;
inline constexpr double aboutIconSize = 96;
inline constexpr double photoThumbnailSize = 112;
inline constexpr double exportSheetWidth = 520;
inline constexpr double tracePreviewHeight = 240;
inline constexpr double popoverWidth = 320;
inline constexpr double measurePanelWidth = 260;
inline constexpr double valueFieldWidth = 72;
inline constexpr double unitWidth = 22;
inline constexpr double inspectorControlWidth = 120;
inline constexpr double settingsWidth = 640;
inline constexpr double assistantWidth = 580;
inline constexpr double assistantHeight = 600;
inline constexpr double profileListWidth = 190;
inline constexpr double drawingInsetWidth = 340;
inline constexpr double drawingSheetWidth = 960;
// The proportions of a 297 × 210 mm sheet, exactly (not √2).
inline constexpr double drawingAspectRatio = 99.0 / 70.0;
inline constexpr double triadArm = 44;
inline constexpr double triadBubble = 20;
inline constexpr double triadTarget = 28;
inline constexpr double helpWindowWidth = 820;
inline constexpr double helpWindowHeight = 760;
}  // namespace zelto::ZeltoLayout
