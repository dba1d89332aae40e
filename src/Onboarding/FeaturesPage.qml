import QtQuick
import Quillanthor

// A page of the feature tour: title, subtitle, the demo screen and the five rows; the highlight
// moves on every 3.4 s and a click restarts the wait.
Column {
    id: root
    objectName: "featuresPage"

    required property OnboardingModel model
    // 0: the features step, 1: the integrations step.
    property int page: 0

    width: 720
    topPadding: model.notch.height + 26

    FeatureTour {
        id: pageTour
        page: root.page
    }
    Component.onCompleted: pageTour.start()
    Component.onDestruction: pageTour.stop()

    OnbReveal {
        delay: 0.05
        width: 720; height: title.height
        OnbTitle {
            id: title
            width: 720
            lead: root.page === 0 ? qsTr("Tutto scende dal ") : qsTr("Le tue app, ")
            mark: root.page === 0 ? "notch." : qsTr("dentro.")
            size: 34
        }
    }
    OnbReveal {
        delay: 0.12
        width: 720; height: sub.height + 6
        Text {
            id: sub
            y: 6
            width: 720
            horizontalAlignment: Text.AlignHCenter
            text: root.page === 0 ? qsTr("Quello che prima era uno spazio vuoto diventa il centro del tuo computer.")
                                  : qsTr("Riunioni, intelligenza artificiale e batterie, sempre a colpo d'occhio.")
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
        }
    }
    Item { width: 1; height: 26 }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 30
        OnbReveal {
            delay: 0.2
            width: 330; height: 236
            anchors.verticalCenter: parent.verticalCenter
            DemoScreen { feature: pageTour.feature; model: root.model }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: pageTour.items
                OnbReveal {
                    id: rowReveal
                    required property int index
                    required property int modelData
                    delay: 0.24 + 0.06 * index
                    width: 320; height: row.height
                    FeatureRow {
                        id: row
                        objectName: "featureRow" + rowReveal.index
                        tour: pageTour // qmllint disable
                        feature: rowReveal.modelData
                        selected: pageTour.index === rowReveal.index // qmllint disable
                        restart: pageTour.restart // qmllint disable
                        onClicked: pageTour.click(rowReveal.index) // qmllint disable
                    }
                }
            }
        }
    }
}
