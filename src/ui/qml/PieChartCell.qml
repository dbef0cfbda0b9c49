import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// A row holding a pie chart and its legend: a ring 200 wide, 20 below the row's top and centred,
// its slices clockwise from the top in the order given, each the share of its value in the sum,
// with no text on them; under it, 10 lower, the legend (200 wide, centred, 20 above the row's
// bottom): one entry per slice, a dot in the slice's colour and its name, laid out in lines as
// the glue computes them. A tap on a slice tells the screen which one. By keyboard, while the
// list's current row is this one, Left and Right go from slice to slice and Enter or Space taps
// the marked one. Each slice is a button for screen readers, named as the screen names it.
Item {
    id: pie

    required property var slices
    required property int row
    required property TableScreenObject tableScreen
    property real rowHeight: 0
    // What a screen reader calls the chart (its section's title).
    property string chartName
    // The list's keyboard is on this row: the current slice wears the mark.
    property bool marked: false
    property int currentSlice: 0

    readonly property real chartSize: 200
    readonly property real outerRadius: chartSize / 2 - 2
    readonly property real innerRadius: 30
    readonly property real chartTop: 20
    readonly property real legendGap: 10
    readonly property real bottomMargin: 20

    // Where each slice lies, in degrees clockwise from the positive x axis: {start, sweep}.
    readonly property var sectors: {
        let sum = 0
        for (const slice of slices)
            sum += slice.fraction
        const list = []
        let angle = 270
        for (const slice of slices) {
            const sweep = sum > 0 ? 360 * slice.fraction / sum : 0
            list.push({ start: angle, sweep: sweep })
            angle += sweep
        }
        return list
    }

    implicitHeight: Math.max(rowHeight, chartTop + chartSize + legendGap + legend.height + bottomMargin)
    Accessible.role: Accessible.Chart
    Accessible.name: chartName

    onSlicesChanged: if (currentSlice >= slices.length) currentSlice = Math.max(0, slices.length - 1)

    // The slice under a point of the chart (its own coordinates), or -1 off the ring.
    function sliceAt(x, y) {
        const dx = x - chartSize / 2
        const dy = y - chartSize / 2
        const radius = Math.hypot(dx, dy)
        if (radius < innerRadius || radius > outerRadius)
            return -1
        const fromTop = ((Math.atan2(dy, dx) * 180 / Math.PI - 270) % 360 + 360) % 360
        let end = 0
        let last = -1
        for (let i = 0; i < sectors.length; ++i) {
            if (sectors[i].sweep <= 0)
                continue
            end += sectors[i].sweep
            last = i
            if (fromTop < end)
                return i
        }
        return last
    }
    function tap(index) {
        if (index < 0 || index >= slices.length || !tableScreen)
            return
        currentSlice = index
        tableScreen.tapSlice(row, slices[index].id)
    }
    function step(by) {
        if (slices.length > 0)
            currentSlice = ((currentSlice + by) % slices.length + slices.length) % slices.length
    }
    function tapCurrent() { tap(currentSlice) }

    // A point on the circle of `radius` at `angle` degrees, in the chart.
    function pointAt(angle, radius) {
        const radians = angle * Math.PI / 180
        return Qt.point(chartSize / 2 + radius * Math.cos(radians), chartSize / 2 + radius * Math.sin(radians))
    }
    // The smallest rectangle of the chart holding a slice (what a screen reader shows of it).
    function sectorBox(sector) {
        const points = [pointAt(sector.start, innerRadius), pointAt(sector.start, outerRadius),
                        pointAt(sector.start + sector.sweep, innerRadius), pointAt(sector.start + sector.sweep, outerRadius)]
        for (let axis = Math.ceil(sector.start / 90) * 90; axis < sector.start + sector.sweep; axis += 90)
            points.push(pointAt(axis, outerRadius))
        const xs = points.map(p => p.x)
        const ys = points.map(p => p.y)
        const left = Math.min(...xs)
        const top = Math.min(...ys)
        return Qt.rect(left, top, Math.max(...xs) - left, Math.max(...ys) - top)
    }

    Item {
        id: chart
        objectName: "pieChart"
        x: Math.round((pie.width - pie.chartSize) / 2)
        y: pie.chartTop
        width: pie.chartSize
        height: pie.chartSize
        // Multisampled on a graphics renderer, for smooth edges; the software renderer draws
        // the slices antialiased itself (and would show a layer a frame late).
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        layer.smooth: true

        Repeater {
            model: pie.slices

            // One slice, placed over the part of the chart it covers; its path is drawn in the
            // chart's coordinates.
            Shape {
                id: sliceShape
                required property var modelData
                required property int index
                readonly property var sector: pie.sectors[index] ?? { start: 270, sweep: 0 }
                readonly property rect box: pie.sectorBox(sector)

                objectName: "pieSlice"
                x: box.x
                y: box.y
                width: box.width
                height: box.height
                antialiasing: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.accessibleName || modelData.name
                Accessible.focusable: true
                Accessible.focused: pie.marked && pie.currentSlice === index
                Accessible.onPressAction: pie.tap(index)

                // Edged in its own colour, so that no hairline of the background shows between
                // two antialiased neighbours.
                ShapePath {
                    fillColor: sliceShape.modelData.color
                    strokeColor: sliceShape.sector.sweep > 0 ? sliceShape.modelData.color : "transparent"
                    strokeWidth: 1
                    PathAngleArc {
                        centerX: pie.chartSize / 2 - sliceShape.box.x
                        centerY: pie.chartSize / 2 - sliceShape.box.y
                        radiusX: pie.outerRadius
                        radiusY: pie.outerRadius
                        startAngle: sliceShape.sector.start
                        sweepAngle: sliceShape.sector.sweep
                    }
                    PathAngleArc {
                        moveToStart: false
                        centerX: pie.chartSize / 2 - sliceShape.box.x
                        centerY: pie.chartSize / 2 - sliceShape.box.y
                        radiusX: pie.innerRadius
                        radiusY: pie.innerRadius
                        startAngle: sliceShape.sector.start + sliceShape.sector.sweep
                        sweepAngle: -sliceShape.sector.sweep
                    }
                }
            }
        }

        // The keyboard's mark: the current slice's outline.
        Shape {
            id: mark
            objectName: "pieSliceMark"
            anchors.fill: parent
            z: 1
            visible: pie.marked && pie.currentSlice < pie.sectors.length
            antialiasing: true
            readonly property var sector: pie.sectors[pie.currentSlice] ?? { start: 270, sweep: 0 }

            ShapePath {
                fillColor: "transparent"
                strokeColor: Appearance.accent
                strokeWidth: 3
                joinStyle: ShapePath.RoundJoin
                PathAngleArc {
                    centerX: pie.chartSize / 2
                    centerY: pie.chartSize / 2
                    radiusX: pie.outerRadius
                    radiusY: pie.outerRadius
                    startAngle: mark.sector.start
                    sweepAngle: mark.sector.sweep
                }
                PathAngleArc {
                    moveToStart: false
                    centerX: pie.chartSize / 2
                    centerY: pie.chartSize / 2
                    radiusX: pie.innerRadius
                    radiusY: pie.innerRadius
                    startAngle: mark.sector.start + mark.sector.sweep
                    sweepAngle: -mark.sector.sweep
                }
                PathLine {
                    x: pie.pointAt(mark.sector.start, pie.outerRadius).x
                    y: pie.pointAt(mark.sector.start, pie.outerRadius).y
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: (mouse) => pie.tap(pie.sliceAt(mouse.x, mouse.y))
        }
    }

    // Measures legend texts as the entries draw them.
    Label {
        id: probe
        visible: false
        font.pixelSize: 10
        Accessible.ignored: true
    }
    FontMetrics {
        id: metrics
        font: probe.font
    }

    Item {
        id: legend
        objectName: "pieLegend"
        readonly property real entryHeight: Math.ceil(Math.max(probe.implicitHeight, 8))
        readonly property var layout: pie.tableScreen
            ? pie.tableScreen.legendLayout(pie.slices.map(slice => Math.ceil(metrics.advanceWidth(slice.name)) + 23),
                                           entryHeight, width)
            : { "frames": [], "height": 0 }

        x: Math.round((pie.width - width) / 2)
        y: pie.chartTop + pie.chartSize + pie.legendGap
        width: pie.chartSize
        height: layout.height

        Repeater {
            model: pie.slices

            Item {
                id: entry
                required property var modelData
                required property int index
                readonly property rect frame: legend.layout.frames[index] ?? Qt.rect(0, 0, 0, 0)

                objectName: "legendEntry"
                x: frame.x
                y: frame.y
                width: frame.width
                height: frame.height
                clip: true

                Rectangle {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: entry.modelData.color
                }
                Label {
                    x: 23
                    width: Math.max(0, entry.width - 23)
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.name
                    font: probe.font
                    elide: Text.ElideRight
                    color: pie.Material.foreground
                }
            }
        }
    }

    Rectangle {
        anchors { left: parent.left; leftMargin: 16; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Appearance.separator
    }
}
