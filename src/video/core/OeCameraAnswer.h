#pragma once
// The current magnification as the optical edge reads it: whether there is one, its sensor
// record (read and stored) and its automatic circle's travel and point count. The wiring installs it.

class OeCamera;

OeCamera& videoOeCamera();
