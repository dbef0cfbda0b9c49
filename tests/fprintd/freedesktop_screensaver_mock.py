'''python-dbusmock template: org.freedesktop.ScreenSaver as KDE and others serve it, at both of
its paths (/ScreenSaver and /org/freedesktop/ScreenSaver), each with a state of its own

SetActive(b) sets the object's state and sends its ActiveChanged; GetActive answers the state.
'''

BUS_NAME = 'org.freedesktop.ScreenSaver'
MAIN_OBJ = '/ScreenSaver'
MAIN_IFACE = 'org.freedesktop.ScreenSaver'
SYSTEM_BUS = False
OTHER_OBJ = '/org/freedesktop/ScreenSaver'

METHODS = [
    ('GetActive', '', 'b', 'ret = getattr(self, "active", False)'),
    ('SetActive', 'b', 'b', 'self.active = bool(args[0]); '
                            f'self.EmitSignal({MAIN_IFACE!r}, "ActiveChanged", "b", [self.active]); ret = True'),
]


def load(mock, _parameters):
    mock.AddMethods(MAIN_IFACE, METHODS)
    mock.AddObject(OTHER_OBJ, MAIN_IFACE, {}, METHODS)
