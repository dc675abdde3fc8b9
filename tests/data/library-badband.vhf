CALL          UL1           UL2           BAND_QRV (2,70,23,13,9,6,3,uW)

Q0ABC         JN76TO                      1100000
Q1BAD         JN76TA                      11x0000
Q2NEXT        JN76TB                      1000000
