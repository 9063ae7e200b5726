"""Video machine, printing: a circle of the plate measured with the single edge tool, then PRINT
sends the report to the unit's PDF printer, numbered after the highest job already in its folder,
then, with the destination File chosen on the Print setup page, to otprint.txt on the drive: each
names the circle and holds its centre and diameter, within 0.002 mm of the scene's hole."""
import os

from driver import SCENE, ReportRow, expect, figure, near, report_features, run, step
from setup_restart import leave_setup, supervisor_code
from video_steps import circle_by_edge_tool, first_start

TOLERANCE = 0.002
# Fewer jobs than the highest number, and a page picture of a higher one: a count or any file would
# give another number.
EARLIER_JOBS = ("job-0009.pdf", "job-0041.pdf", "job-0090-p1.png")
NEXT_JOB = "job-0042.pdf"
PRINT_PAGE, DESTINATION = (40, 473), (426, 180)


def scenario(unit):
    first_start(unit)
    hole = SCENE.largest_hole()
    figure("the scene's hole", "centre %.4f, %.4f mm, diameter %.4f mm" % (hole.x, hole.y, 2 * hole.r))
    step("a circle with the single edge tool")
    circle_by_edge_tool(unit, hole)
    unit.screenshot("circle")
    step("PRINT: the report to the PDF printer, whose folder holds jobs of earlier days")
    folder = unit.path("print")
    os.makedirs(folder, exist_ok=True)
    for earlier in EARLIER_JOBS:
        with open(os.path.join(folder, earlier), "w") as f:
            f.write("an earlier job")
    report = unit.print_report()
    figure("the new job", os.path.basename(unit.last_report_pdf))
    expect(os.path.basename(unit.last_report_pdf) == NEXT_JOB,
           "the report went to %s, not %s after the highest number there" % (unit.last_report_pdf, NEXT_JOB))
    for row in report:
        figure("report row", row.text.strip())
    circles = [f for f in report_features(report) if f.name.startswith("Cir")]
    expect(len(circles) == 1, "the report holds %d circles, not one:\n%s" % (len(circles), unit.last_report_text))
    circle = circles[0]
    figure("printed feature", circle.name)
    near("printed centre X", circle.value("X"), hole.x, TOLERANCE)
    near("printed centre Y", circle.value("Y"), hole.y, TOLERANCE)
    near("printed diameter", circle.value("dia"), 2 * hole.r, 2 * TOLERANCE)

    step("setup: the supervisor code, then the Print page's destination USB Printer -> Serial -> File")
    supervisor_code(unit)
    unit.touch(*PRINT_PAGE)
    unit.touch(*DESTINATION)
    unit.touch(*DESTINATION)
    unit.screenshot("print-destination")
    leave_setup(unit)
    step("PRINT: the report to otprint.txt on the drive")
    text = unit.print_to_file()
    figure("otprint.txt", "\n" + text)
    rows = [ReportRow(line) for line in text.splitlines() if line.startswith("|")]
    circles = [f for f in report_features(rows) if f.name.startswith("Cir")]
    expect(len(circles) == 1, "otprint.txt holds %d circles, not one" % len(circles))
    near("filed centre X", circles[0].value("X"), hole.x, TOLERANCE)
    near("filed centre Y", circles[0].value("Y"), hole.y, TOLERANCE)
    near("filed diameter", circles[0].value("dia"), 2 * hole.r, 2 * TOLERANCE)

if __name__ == "__main__":
    run(scenario, "print_report", machine="video")
