CALL          UL1           UL2           BAND_QRV

Q0ABC         JN76TO                      1100000
