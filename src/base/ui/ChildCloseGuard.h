#pragma once

namespace examora::base {

/**
 * Implemented by a child window of the main window that may hold unsaved work (a composer, a quiz
 * window). When the program closes, the main window first asks every child through queryClose();
 * only when none answered Cancel does it close them, so one Cancel keeps every window as it was.
 *
 * A child's own closeEvent should call mayClose(): it runs the prompt when the user closes that
 * window alone, and skips it when the main window has already asked.
 */
class ChildCloseGuard
{
public:
    virtual ~ChildCloseGuard() = default;

    /**
     * Runs the child's save prompt, if it needs one: Yes saves and returns true, No returns true,
     * Cancel (or a failed save) returns false. Must not close the window.
     */
    virtual bool queryClose() = 0;

    /** For the child's closeEvent: true when it may close now. */
    bool mayClose()
    {
        if (m_closeApproved)
            return true;
        return queryClose();
    }

    /** Set by the main window once every child agreed; cleared again if closing stops. */
    void setCloseApproved(bool approved) { m_closeApproved = approved; }
    bool closeApproved() const { return m_closeApproved; }

private:
    bool m_closeApproved = false;
};

} // namespace examora::base
