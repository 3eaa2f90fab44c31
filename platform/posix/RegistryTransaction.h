#pragma once

namespace platform
{

class RegistryHive;

// One transaction on the hive, rolled back unless committed. A writing one takes the write
// lock at its start (BEGIN IMMEDIATE), so it waits for another process's writer through the
// busy timeout instead of failing half-way when its snapshot went stale. Begun inside a
// transaction that is already open (a batch of registry calls), it is a savepoint of it: what it
// did is undone alone when it fails, and becomes part of the outer one when it commits.
class RegistryTransaction
{
public:
    RegistryTransaction(RegistryHive& hive, bool write);
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

    // ERROR_SUCCESS when the transaction began.
    long Begun() const { return begun; }

    long Commit();

private:
    RegistryHive& hive;
    bool nested;
    long begun;
    bool open;
};

} // namespace platform
