'''python-dbusmock template: fprintd with one fingerprint reader, for the fingerprint unlock's tests

Parameters:
  reader (bool, default true): whether the manager has a default reader
  user (string, default "alice"): the only user with enrolled fingers
  enrolled (list of strings, default ["right-index-finger"]): that user's enrolled fingers; for
      any other user, or with none, ListEnrolledFingers fails as fprintd does (NoEnrolledPrints)
  claim_error (string, default ""): when set, Claim fails with this D-Bus error name

The test makes the reader report by calling the Mock interface's EmitSignal on READER_PATH
(VerifyStatus, signature "sb") and reads the calls made with GetMethodCalls.
'''

import dbus

SYSTEM_BUS = True
BUS_NAME = 'net.reactivated.Fprint'
MAIN_OBJ = '/net/reactivated/Fprint/Manager'
MAIN_IFACE = 'net.reactivated.Fprint.Manager'
READER_PATH = '/net/reactivated/Fprint/Device/0'
READER_IFACE = 'net.reactivated.Fprint.Device'


def _raise(name, message):
    return f'raise dbus.exceptions.DBusException({message!r}, name={name!r})'


def load(mock, parameters):
    if parameters.get('reader', True):
        mock.AddMethod(MAIN_IFACE, 'GetDefaultDevice', '', 'o', f'ret = dbus.ObjectPath({READER_PATH!r})')
    else:
        mock.AddMethod(MAIN_IFACE, 'GetDefaultDevice', '', 'o',
                       _raise('net.reactivated.Fprint.Error.NoSuchDevice', 'No devices available'))
        return

    user = parameters.get('user', 'alice')
    enrolled = list(parameters.get('enrolled', ['right-index-finger']))
    no_prints = _raise('net.reactivated.Fprint.Error.NoEnrolledPrints', 'Failed to discover prints')
    list_fingers = f'if args[0] != {user!r} or not {enrolled!r}:\n    {no_prints}\n' \
                   f'ret = dbus.Array({enrolled!r}, signature="s")'

    claim_error = parameters.get('claim_error', '')
    claim = _raise(claim_error, 'Device was already claimed') if claim_error else ''

    mock.AddObject(READER_PATH, READER_IFACE,
                   {'name': dbus.String('Test reader', variant_level=1),
                    'scan-type': dbus.String('press', variant_level=1)},
                   [('ListEnrolledFingers', 's', 'as', list_fingers),
                    ('Claim', 's', '', claim),
                    ('Release', '', '', ''),
                    ('VerifyStart', 's', '', ''),
                    ('VerifyStop', '', '', '')])
