#pragma once

#include <QtGlobal>

// The CPU time every thread of this process has used so far, in milliseconds.
double processCpuMilliseconds();

// The memory this process holds resident now, and the most it has held so far, in bytes; -1
// when unknown.
qint64 residentBytes();
qint64 peakResidentBytes();

// The floor the screen benchmarks compare against: a bare Qt Quick window of the app's size
// with one rectangle and one text.
inline constexpr const char* bareWindowQml = R"(
    import QtQuick
    Window {
        width: 390; height: 844; visible: true
        Rectangle { anchors.fill: parent; color: "black" }
        Text { anchors.centerIn: parent; color: "white"; text: "Quendra" }
    })";
