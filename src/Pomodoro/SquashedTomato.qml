import QtQuick
import Quillanthor

// The completed session's tomato: flattened to 1.35 × 0.55 between two drops, the shape the
// countdown's tomato ends in. 30 × 20, drawn 4 points lower.
Item {
    width: 30
    height: 20
    transform: Translate { y: 4 }

    // The two drops, 25 apart, a point above the bottom.
    Rectangle {
        x: -0.5
        y: 20 - 3.5 - 1
        width: 3.5
        height: 3.5
        radius: 1.75
        color: PomodoroStyle.red
    }
    Rectangle {
        x: -0.5 + 3.5 + 25
        y: 20 - 3.5 + 0.5 - 1
        width: 2.5
        height: 2.5
        radius: 1.25
        color: PomodoroStyle.red
    }
    TomatoIcon {
        x: 5
        y: 0
        size: 20
        transform: Scale { origin.x: 10; origin.y: 20; xScale: 1.35; yScale: 0.55 }
    }
}
