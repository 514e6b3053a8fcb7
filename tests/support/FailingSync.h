#pragma once

// Storage that takes every write into the system's cache and reports its failure only when the data is synced, as a
// thin-provisioned disk or a network share over its quota does: while a FailingSync lives, every fdatasync() of
// this process fails with EIO. Only where the test executable can stand in for the system's fdatasync (Linux);
// elsewhere isAvailable() is false.
class FailingSync
{
public:
    FailingSync();
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;

    static bool isAvailable();
};
