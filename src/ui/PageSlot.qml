import QtQuick
import Quendra.Ui

// One page of the main frame: the page component made with its initial properties, or an
// empty page in the screen colour while there is none.
Rectangle {
    id: slot

    property Component page: null
    property var properties: ({})
    readonly property Item content: d.content

    color: Colors.bg

    QtObject {
        id: d
        property Item content: null
    }

    Component.onCompleted: {
        if (!page)
            return;
        d.content = page.createObject(slot, properties);
        if (d.content)
            d.content.anchors.fill = slot;
    }
}
