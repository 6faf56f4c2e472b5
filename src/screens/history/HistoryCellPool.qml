import QtQuick
import Quendra.Screens.History

// The history cells, lent to the grid's slots and taken back when a slot goes. Qt 6.4's
// GridView makes and destroys its delegates as they scroll in and out whatever `reuseItems`
// says, so the slots are bare items and the cells, with their controls, are kept here and
// shown again for other results. A resting cell shows nothing, is not offered to screen
// readers and cannot be found by a result's name.
Item {
    id: pool

    required property HistoryViewModel viewModel
    // The space kept clear on either side of a cell within its slot.
    property real inset: 0

    property var resting: []

    visible: false

    // A cell showing `slot`'s result: one taken from the rest, or a new one.
    function lend(slot) {
        const cell = resting.length > 0
            ? resting.pop()
            : cellComponent.createObject(pool, { viewModel: pool.viewModel, inset: pool.inset });
        cell.slot = slot;
        cell.parent = slot;
        return cell;
    }

    function takeBack(cell) {
        cell.parent = pool;
        cell.slot = null;
        resting.push(cell);
    }

    Component {
        id: cellComponent

        HistoryCell {
            // The grid's slot this cell shows: its result, its place and whether it is leaving.
            property var slot: null
            property real inset: 0

            objectName: slot ? "cell_" + recordId : ""
            x: inset
            width: slot ? slot.width - 2 * inset : 0
            height: 300
            recordId: slot ? slot.recordId : ""
            fileName: slot ? slot.fileName : ""
            position: slot ? slot.index + 1 : 0
            leaving: !slot || slot.removing || slot.index < 0
        }
    }
}
