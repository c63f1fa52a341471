#pragma once
// Memory figures of this process from /proc (0 where unavailable).
class ProcessStats {
public:
    /// Resident set size now, in KiB.
    static long rssKb();
    /// Peak resident set size, in KiB.
    static long peakRssKb();
};
