"""Video machine, printing: a circle of the plate measured with the single edge tool, then PRINT
sends the report to the unit's PDF printer; the PDF's text (pdftotext) names the circle and
holds its centre and diameter, within 0.002 mm of the scene's hole."""
from driver import SCENE, expect, figure, near, report_features, run, step
from video_steps import circle_by_edge_tool, first_start

TOLERANCE = 0.002


def scenario(unit):
    first_start(unit)
    hole = SCENE.largest_hole()
    figure("the scene's hole", "centre %.4f, %.4f mm, diameter %.4f mm" % (hole.x, hole.y, 2 * hole.r))
    step("a circle with the single edge tool")
    circle_by_edge_tool(unit, hole)
    unit.screenshot("circle")
    step("PRINT: the report to the PDF printer")
    report = unit.print_report()
    for row in report:
        figure("report row", row.text.strip())
    circles = [f for f in report_features(report) if f.name.startswith("Cir")]
    expect(len(circles) == 1, "the report holds %d circles, not one:\n%s" % (len(circles), unit.last_report_text))
    circle = circles[0]
    figure("printed feature", circle.name)
    near("printed centre X", circle.value("X"), hole.x, TOLERANCE)
    near("printed centre Y", circle.value("Y"), hole.y, TOLERANCE)
    near("printed diameter", circle.value("dia"), 2 * hole.r, 2 * TOLERANCE)

if __name__ == "__main__":
    run(scenario, "print_report", machine="video")
