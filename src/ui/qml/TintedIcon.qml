import QtQuick

// A monochrome icon in one colour: an icon of the icon theme (`name`) or one of the
// application's own images (`file`, a path under qrc:/), drawn at `size` by the front end's
// "tinted" image provider (TintedIconProvider).
Image {
    id: icon

    property string name: ""
    property string file: ""
    property color color: "transparent"
    property int size: 16

    sourceSize.width: size
    sourceSize.height: size
    fillMode: Image.Pad
    // The colour's hex digits go without their '#', which would start the URL's fragment.
    readonly property string colourDigits: icon.color.toString().substring(1)
    source: icon.name !== "" ? "image://tinted/" + colourDigits + "/theme/" + icon.name
          : icon.file !== "" ? "image://tinted/" + colourDigits + "/file/" + icon.file
          : ""
}
