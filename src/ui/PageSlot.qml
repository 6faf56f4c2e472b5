import QtQuick
import Quendra.Ui

// One page of the main frame: the page component made with its initial properties the first
// time the page is shown, or an empty page in the screen colour until then.
Rectangle {
    id: slot

    property Component page: null
    property var properties: ({})
    // Pages not on screen are built when first shown, so that the frame starts with one page.
    property bool shown: true
    readonly property Item content: d.content

    color: Colors.bg

    QtObject {
        id: d
        property Item content: null
    }

    function build() {
        if (d.content || !page || !shown)
            return;
        d.content = page.createObject(slot, properties);
        if (d.content)
            d.content.anchors.fill = slot;
    }

    onShownChanged: build()
    onPageChanged: build()
    Component.onCompleted: build()
}
