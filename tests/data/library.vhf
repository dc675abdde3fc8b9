CALL          UL1           UL2           BAND_QRV (2,70,23,13,9,6,3,uW)
------------------------------------------------------------
Q0ABC         JN76TO        JN76TP        1100000
Q1XYZ         JN65AA                      0010001
Q2NONE                                    1111111
Q3LAST        JN00AA        JN00AB        000000011 further text

   
