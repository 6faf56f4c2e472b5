pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendra.Ui
import Quendra.Screens.Settings

// The settings page: the review banner (until it is tapped), three cards of rows and the
// banner of our other application, scrolling under the "Settings" bar.
Rectangle {
    id: root

    required property SettingsViewModel viewModel

    color: Colors.bg

    Connections {
        target: root.viewModel
        function onObjectWillChange() {
            if (root.Window.window)
                root.Window.window.update();
        }
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width
            topPadding: 80
            bottomPadding: 100
            spacing: 8

            Item {
                objectName: "rateBannerSlot"
                width: parent.width
                height: root.viewModel.showRateBanner ? rateBanner.height + 16 : 0
                opacity: root.viewModel.showRateBanner ? 1 : 0
                visible: opacity > 0
                clip: true

                Behavior on height { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }
                Behavior on opacity { NumberAnimation { duration: 350 } }

                RateBanner {
                    id: rateBanner
                    y: 8
                    x: 16
                    width: parent.width - 32
                }
            }

            Repeater {
                model: root.viewModel.cards

                Card {}
            }

            CampaignBanner {
                x: 16
                width: parent.width - 32
            }
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Settings")
        backdrop: scroller
    }

    component Card: Item {
        id: card

        required property SettingRowListModel items

        x: 16
        width: root.width - 32
        height: rowStack.height + 40

        Blur {
            anchors.fill: parent
            radius: 24
            color: Qt.rgba(1, 1, 1, 0.05)
        }

        Column {
            id: rowStack
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 16

            Repeater {
                model: card.items

                SettingRow {}
            }
        }
    }

    component SettingRow: T.AbstractButton {
        id: row

        required property string key
        required property string title
        required property bool shown

        objectName: "row_" + key
        width: parent ? parent.width : implicitWidth
        height: shown ? 48 : 0
        opacity: shown ? 1 : 0
        visible: opacity > 0
        text: row.title
        Accessible.name: text
        onClicked: root.viewModel.performSettingAction(row.key)

        Behavior on height { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }
        Behavior on opacity { NumberAnimation { duration: 350 } }

        contentItem: Row {
            spacing: 18
            opacity: row.pressed ? 0.5 : 1

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                color: Colors.app

                TintedIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: row.key
                    color: Colors.bg
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 44 - 24 - 2 * 18
                text: row.text
                textFormat: Text.PlainText
                font: Fonts.font("Onest-SemiBold", 16)
                color: "white"
                elide: Text.ElideRight
            }

            TintedIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                name: "arrow.right"
                color: "white"
            }
        }
    }

    component RateBanner: TouchButtonStyle {
        id: banner

        objectName: "rateBanner"
        text: qsTr("Enjoying Quendra?\nLeave us a review")
        Accessible.name: text.replace("\n", " ")
        padding: 24
        onClicked: root.viewModel.rateBannerTapped()

        contentItem: RateBannerContent {
            text: banner.text
        }

        background: Item {
            Blur {
                anchors.fill: parent
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.05)
            }

            GradientOutline {
                anchors.fill: parent
                radius: 24
                lineWidth: 2
                start: Qt.point(0, 0)
                end: Qt.point(width, 0)
                fallbackColor: Colors.app
                gradient: Gradient {
                    GradientStop { position: 0; color: Colors.app }
                    GradientStop { position: 1; color: Colors.app2 }
                }
            }
        }
    }

    // The spark, the two lines and the arrow of the review banner.
    component RateBannerContent: Row {
        id: rateContent

        property string text

        spacing: 16

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: spark.implicitWidth
            height: spark.implicitHeight

            Image {
                id: spark
                source: "image://asset/spark"
            }

            GradientForeground {
                anchors.fill: parent
                source: spark
                startColor: Colors.app
                endColor: Colors.app2
                start: Qt.point(0, height)
                end: Qt.point(width, height / 2)
            }
        }

        TextSetupModifier {
            anchors.verticalCenter: parent.verticalCenter
            width: rateContent.width - spark.implicitWidth - 24 - 2 * 16
            text: rateContent.text
            font: Fonts.font("Onest-SemiBold", 18)
            color: "white"
        }

        TintedIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            name: "arrow.right"
            color: "white"
        }
    }

    component CampaignBanner: T.AbstractButton {
        id: campaign

        objectName: "campaignBanner"
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        text: "Morvenly - Our new App"
        Accessible.name: text
        padding: 20
        onClicked: root.viewModel.campaignBannerTapped()

        contentItem: Row {
            spacing: 18

            MaskedClip {
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 12

                Image {
                    anchors.fill: parent
                    source: "image://asset/icon.morvenly"
                    sourceSize.width: 132
                    sourceSize.height: 132
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: campaign.availableWidth - 44 - 24 - 2 * 18

                TextSetupModifier {
                    text: campaign.text
                    font: Fonts.font("Onest-Medium", 17)
                    color: "white"
                }

                TextSetupModifier {
                    text: qsTr("Natural, accurate and fast translations everyday")
                    font: Fonts.font("Onest-Regular", 14)
                    color: Colors.w40
                }
            }

            TintedIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                name: "arrow.right"
                color: "white"
            }
        }

        background: Blur {
            radius: 24
            color: Qt.rgba(1, 1, 1, 0.05)
        }
    }
}
