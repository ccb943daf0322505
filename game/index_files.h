// game/index_files.h: start-up loading of every index and text table, in
// one fixed order, once, before the glyph cache and the sound are set up.
// The tables need no graphics device, so start-up reads them on a worker
// while the graphics driver starts; the worker's log lines and message
// boxes are held and given out at the loadIndexFiles step, in their order,
// as if the tables had been read there. The worker then prepares the
// pictures of the system set that the tables name, for loadSystemTextures.
#pragma once

// Starts reading the tables on a worker (once the archive is open); without
// a thread loadIndexFiles reads them itself.
void startIndexFilesRead();
// Waits for the worker and gives out its reports, or reads the tables now.
void loadIndexFiles();
// Waits for a worker whose tables are no longer wanted (a start-up that
// failed later), dropping its reports.
void dropIndexFilesRead();
